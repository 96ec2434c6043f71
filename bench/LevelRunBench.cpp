/*
 * Sets up a repeatable level run: own data folder, offline assets, fixed preferences and random
 * seed, then the scene, the menus and a started level. StartLevel and Restart share Step, which
 * hands frames to the caller's hook when there is one. The destructor undoes the setup.
 */
#include "LevelRunBench.h"

#include "OfflineAssets.h"

#include "app/LocalConsent.h"
#include "flow/GameManager.h"
#include "platform/core/HeapReserve.h"
#include "platform/io/Log.h"
#include "platform/io/Paths.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/random/Random.h"
#include "player/PlayerControl.h"
#include "scene/GameBoot.h"

#include <cstdlib>
#include <utility>

using namespace Engine;
using namespace Quillfen::Vorlane;

namespace {

constexpr float kFrame = 1.0f / 60;

}  // namespace

LevelRunBench::LevelRunBench(const char* name, bool recordRun, FrameStep startStep, int menuFrames)
    : startStep_(std::move(startStep)) {
    Log::SetConsoleLevel(LogLevel::Warning);
    HeapReserve::Reserve(HeapReserve::kGameBytes);  // as the game does before its scene
    data_ = std::filesystem::path(std::getenv("BENCH_DATA") ? std::getenv("BENCH_DATA") : "/tmp") / name;
    std::filesystem::remove_all(data_);
    Paths::SetDataDirectory(data_);
    // A sibling of data_, so deleting data_ leaves the assets copy in place.
    OfflineAssets::Use(data_.parent_path() / "vorlane-bench-assets");
    PlayerPrefs::ResetForTests();
    PlayerPrefs::SetInt("level", 60);
    if (!recordRun) PlayerPrefs::SetFloat("RecordDistance", 1e9f);
    Random::InitState(42);
    world_ = std::make_unique<World>();
    GameBoot::Options boot;
    boot.consent = Desktop::LocalConsent::Make(false, false);
    GameBoot::Start(*world_, boot);
    // These frames bypass startStep_, so the hook's first frame is the one right after the press.
    for (int i = 0; i < menuFrames; ++i) world_->Step(kFrame);
    StartLevel();
}

LevelRunBench::~LevelRunBench() {
    // The world goes first, while its directories are still set.
    world_.reset();
    Paths::SetDataDirectory({});
    OfflineAssets::Release();
    std::filesystem::remove_all(data_);
}

bool LevelRunBench::started() const { return GameManager::CurrentState() == GameState::Playing; }

void LevelRunBench::StartLevel() {
    GameManager::instance()->OnStartLevelPressed();
    for (int i = 0; i < 120; ++i) Step();
    GameManager::Player()->isInvincible = true;
    for (int i = 0; i < 600; ++i) Step();  // up to speed, pools and buffers warm
}

void LevelRunBench::Restart() {
    // About 3.3 seconds of frames between the win and the next press of start.
    for (int i = 0; i < 200; ++i) Step();
    StartLevel();
}

void LevelRunBench::Step() {
    // An empty std::function tests false.
    if (startStep_)
        startStep_(*world_);
    else
        world_->Step(kFrame);
}
