#include "OfflineAssets.h"

#include "flow/GameManager.h"
#include "platform/core/World.h"
#include "platform/io/Log.h"
#include "platform/io/Paths.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/random/Random.h"
#include "scene/GameBoot.h"
#include "ui/MenuSystem.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>

using namespace Engine;
using namespace Quillfen::Vorlane;

namespace {

// The headless start of the game: a new world builds the game's scene (meshes, colliders, menus,
// sounds, saved data read) and plays its first frame, which shows the main menu. Saved data starts
// empty in $BENCH_DATA (default /tmp) each time, as on a first start; the world's teardown is not
// timed. The process's own start (and the desktop's window) is measured by
// scripts/measure-startup.sh.
void BM_StartupToMenuFrame(benchmark::State& state) {
    Log::SetConsoleLevel(LogLevel::Warning);
    const std::filesystem::path data =
        std::filesystem::path(std::getenv("BENCH_DATA") ? std::getenv("BENCH_DATA") : "/tmp") / "vorlane-bench-startup";
    Paths::SetDataDirectory(data);
    OfflineAssets::Use(data.parent_path() / "vorlane-bench-assets");
    double firstUs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(data);
        PlayerPrefs::ResetForTests();
        Random::InitState(42);
        std::optional<World> world;
        state.ResumeTiming();

        const auto start = std::chrono::steady_clock::now();
        world.emplace();
        GameBoot::Start(*world);
        world->Step(1.0f / 60);
        if (firstUs == 0) firstUs = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();

        state.PauseTiming();
        const MenuScreen* shown = GameManager::MenuSystem() ? GameManager::MenuSystem()->CurrentScreen() : nullptr;
        if (GameManager::CurrentState() != GameState::InMenus || !shown || shown->gameObject()->name != "MainMenu")
            state.SkipWithError("the first frame does not show the main menu");
        world.reset();
        state.ResumeTiming();
    }
    state.counters["first_us"] = firstUs;
    Paths::SetDataDirectory({});
    OfflineAssets::Release();
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_StartupToMenuFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
