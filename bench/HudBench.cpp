/*
 * Times HUD::Update while the distance changes before each call, and reports allocations per call.
 * The level, player and manager sit on an inactive object and serve as the HUD's data source. One
 * world step starts the HUD; after that the loop calls Update directly, so the rest of the
 * engine's frame is not in the figure.
 */
#include "AllocationCounter.h"

#include "flow/GameManager.h"
#include "platform/core/World.h"
#include "platform/io/Log.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player/PlayerControl.h"
#include "ui/HUD.h"
#include "world/LevelManager.h"

#include <benchmark/benchmark.h>

using namespace Engine;
using namespace Quillfen::Vorlane;

namespace {

GameObject* Node(GameObject* parent, const char* name) {
    GameObject* go = GameObject::Create(name, parent->transform());
    go->AddComponent<RectTransform>();
    return go;
}

// One HUD frame: both texts rebuilt from a changing distance and speed.
void BM_HudFrame(benchmark::State& state) {
    Log::SetConsoleLevel(LogLevel::Warning);
    World world;
    GameObject* standby = GameObject::Create("standby");
    // Deactivated before it gets its first component, so none is ever added to an active object.
    standby->SetActive(false);
    auto* level = standby->AddComponent<LevelManager>();
    auto* player = standby->AddComponent<PlayerControl>();
    auto* manager = standby->AddComponent<GameManager>();
    manager->levelManager = level;
    manager->player = player;
    manager->ClaimWorld();  // its object stays inactive

    GameObject* hudObject = GameObject::Create("HUD");
    hudObject->AddComponent<RectTransform>();
    hudObject->AddComponent<CanvasGroup>();
    // Node returns the new child, so the nested call builds HUD/DistancePanel/Distance and puts
    // the Text on the innermost object.
    Node(Node(hudObject, "DistancePanel"), "Distance")->AddComponent<Text>();
    Node(Node(hudObject, "SpeedPanel"), "Speed")->AddComponent<Text>();
    Node(hudObject, "LeftArrow");
    Node(hudObject, "RightArrow");
    // Added last, when the children already exist by the time the step below starts it.
    auto* hud = hudObject->AddComponent<HUD>();
    world.Step(1.0f / 60);  // start

    float distance = 1234.5f;
    for (int i = 0; i < 100; ++i) hud->Update();  // the texts' buffers reach their size
    const uint64_t before = AllocationCounter::Count();
    for (auto _ : state) {
        distance += 0.37f;
        // The first timed update sees about 1234.87 instead of 1234.5.
        level->zOffset = distance;
        hud->Update();
        benchmark::DoNotOptimize(hud->distance.data());
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(AllocationCounter::Count() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_HudFrame);

}  // namespace
