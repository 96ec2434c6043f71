#include "AllocationCounter.h"
#include "OfflineAssets.h"

#include "app/Autopilot.h"
#include "flow/GameManager.h"
#include "platform/core/World.h"
#include "platform/io/Log.h"
#include "platform/io/Paths.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/random/Random.h"
#include "scene/GameBoot.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

using namespace Engine;
using namespace Quillfen::Vorlane;

namespace {

constexpr float kFrame = 1.0f / 60;

double Since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

// The headless game at full skill on the game's scene: per frame of play, what the autopilot's look
// ahead and plan cost and what the game's own frame costs, and the game time played per second of
// the machine's. The record is set out of reach so that no frame saves it (see BM_LevelRunFrame for
// that cost). Saved data goes to $BENCH_DATA (default /tmp).
void BM_AutopilotFrame(benchmark::State& state) {
    Log::SetConsoleLevel(LogLevel::Warning);
    const std::filesystem::path data =
        std::filesystem::path(std::getenv("BENCH_DATA") ? std::getenv("BENCH_DATA") : "/tmp") / "vorlane-bench-autopilot";
    std::filesystem::remove_all(data);
    Paths::SetDataDirectory(data);
    OfflineAssets::Use(data.parent_path() / "vorlane-bench-assets");
    PlayerPrefs::ResetForTests();
    PlayerPrefs::SetInt("level", 5);
    PlayerPrefs::SetFloat("RecordDistance", 1e9f);
    Random::InitState(42);
    {
        World world;
        GameBoot::Start(world);
        Headless::Autopilot pilot({1, Headless::RunMode::Level, 1});
        for (int i = 0; i < 900; ++i) {  // through the menus and up to speed
            pilot.BeforeFrame(kFrame);
            world.Step(kFrame);
        }
        if (GameManager::CurrentState() != GameState::Playing) state.SkipWithError("the run did not start");

        int64_t playFrames = 0, casts = 0, pilotAllocs = 0;
        double pilotUs = 0, allPilotUs = 0, stepUs = 0;
        for (auto _ : state) {
            const bool playing = GameManager::CurrentState() == GameState::Playing;
            const uint64_t allocsBefore = AllocationCounter::Count();
            const auto start = std::chrono::steady_clock::now();
            pilot.BeforeFrame(kFrame);
            const double pilotFrame = Since(start);
            const uint64_t allocs = AllocationCounter::Count() - allocsBefore;
            const auto stepStart = std::chrono::steady_clock::now();
            world.Step(kFrame);
            stepUs += Since(stepStart);
            allPilotUs += pilotFrame;
            if (!playing) continue;
            ++playFrames;
            pilotUs += pilotFrame;
            pilotAllocs += static_cast<int64_t>(allocs);
            casts += pilot.castsLastFrame();
        }
        const double frames = static_cast<double>(state.iterations());
        const double played = static_cast<double>(std::max<int64_t>(playFrames, 1));
        state.counters["autopilot_us"] = pilotUs / played;
        state.counters["casts_per_frame"] = static_cast<double>(casts) / played;
        state.counters["autopilot_allocs_per_frame"] = static_cast<double>(pilotAllocs) / played;
        state.counters["game_frame_us"] = stepUs / frames;
        state.counters["game_s_per_wall_s"] = frames * kFrame / ((allPilotUs + stepUs) * 1e-6);
    }
    Paths::SetDataDirectory({});
    OfflineAssets::Release();
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_AutopilotFrame)->Iterations(6000)->Unit(benchmark::kMicrosecond);

}  // namespace
