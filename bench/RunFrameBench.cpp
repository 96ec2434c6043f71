#include "AllocationCounter.h"
#include "OfflineAssets.h"

#include "app/LocalConsent.h"
#include "consent/ThreadDispatcher.h"

#include "consent/ThreadDispatcher.h"
#include "flow/GameManager.h"
#include "platform/core/World.h"
#include "platform/io/Log.h"
#include "platform/io/Paths.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/random/Random.h"
#include "player/PlayerControl.h"
#include "scene/GameScene.h"
#include "world/LevelBlock.h"
#include "world/LevelManager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

using namespace Engine;
using namespace Quillfen::Vorlane;

namespace {

constexpr float kFrame = 1.0f / 60;

// The newest generated block, to tell the frames that made a block from the steady ones.
const LevelBlock* NewestBlock(const LevelManager& level) {
    return level.activeBlocks.empty() ? nullptr : level.activeBlocks.back().get();
}

// One frame of a level run with the whole game scene: every component, the vehicle's fixed-step
// sphere-cast, the HUD, the tween pass, the end-of-frame save. The vehicle is made invincible so the
// run never ends early. Steady frames are those that neither generate a block nor win the level. Saved
// data goes to $BENCH_DATA (default /tmp): the disk's cost shows in record runs.
void BM_LevelRunFrame(benchmark::State& state) {
    Log::SetConsoleLevel(LogLevel::Warning);
    const std::filesystem::path data = std::filesystem::path(std::getenv("BENCH_DATA") ? std::getenv("BENCH_DATA") : "/tmp") / "vorlane-bench-run";
    std::filesystem::remove_all(data);
    Paths::SetDataDirectory(data);
    OfflineAssets::Use(data.parent_path() / "vorlane-bench-assets");
    PlayerPrefs::ResetForTests();
    PlayerPrefs::SetInt("level", 60);  // a long plan
    // An ordinary run (0) or a record run (1), which saves the record distance on every frame.
    const bool recordRun = state.range(0) == 1;
    if (!recordRun) PlayerPrefs::SetFloat("RecordDistance", 1e9f);
    Random::InitState(42);
    {
        World world;
        // A returning player: no consent form comes up during the run.
        Desktop::LocalConsent::Install(false, false);
        world.LoadScene(GameScene::Build);
        PellumiStudio::PellumiLibs::Utilities::ThreadDispatcher::CreateOnStartup();
        PellumiStudio::PellumiLibs::Utilities::ThreadDispatcher::CreateOnStartup();
        for (int i = 0; i < 120; ++i) world.Step(kFrame);
        GameManager::instance->OnStartLevelPressed();
        for (int i = 0; i < 120; ++i) world.Step(kFrame);
        GameManager::Player()->isInvincible = true;
        for (int i = 0; i < 600; ++i) world.Step(kFrame);  // up to speed, pools and buffers warm
        if (GameManager::CurrentState() != GameState::Playing) state.SkipWithError("the run did not start");

        const LevelManager& level = *GameManager::LevelManager();
        int64_t steadyFrames = 0, steadyAllocs = 0, allocFrames = 0, blockFrames = 0;
        double worstSteadyUs = 0, worstBlockUs = 0;
        for (auto _ : state) {
            const LevelBlock* newest = NewestBlock(level);
            const uint64_t allocsBefore = AllocationCounter::Count();
            const auto start = std::chrono::steady_clock::now();
            world.Step(kFrame);
            const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
            const uint64_t allocs = AllocationCounter::Count() - allocsBefore;
            if (NewestBlock(level) != newest) {
                ++blockFrames;
                worstBlockUs = std::max(worstBlockUs, us);
            } else if (GameManager::CurrentState() == GameState::Playing) {  // not the frame of a win
                ++steadyFrames;
                steadyAllocs += static_cast<int64_t>(allocs);
                allocFrames += allocs > 0;
                worstSteadyUs = std::max(worstSteadyUs, us);
            }
            if (GameManager::CurrentState() == GameState::Win) {
                // The level was won: start it again outside the measurement.
                state.PauseTiming();
                for (int i = 0; i < 200; ++i) world.Step(kFrame);
                GameManager::instance->OnStartLevelPressed();
                for (int i = 0; i < 600; ++i) world.Step(kFrame);
                GameManager::Player()->isInvincible = true;
                state.ResumeTiming();
            }
        }
        state.counters["steady_allocs_per_frame"] =
            steadyFrames ? static_cast<double>(steadyAllocs) / static_cast<double>(steadyFrames) : 0;
        // The steady frames that allocate at all: events such as a message popping up.
        state.counters["steady_alloc_frames_pct"] =
            100.0 * static_cast<double>(allocFrames) / static_cast<double>(std::max<int64_t>(1, steadyFrames));
        state.counters["block_frames_pct"] =
            100.0 * static_cast<double>(blockFrames) / static_cast<double>(std::max<int64_t>(1, blockFrames + steadyFrames));
        state.counters["worst_steady_us"] = worstSteadyUs;
        state.counters["worst_block_frame_us"] = worstBlockUs;
    }
    Paths::SetDataDirectory({});
    OfflineAssets::Release();
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_LevelRunFrame)->Arg(0)->Arg(1)->Iterations(3000)->Unit(benchmark::kMicrosecond);

}  // namespace
