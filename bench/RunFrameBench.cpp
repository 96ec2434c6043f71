#include "AllocationCounter.h"
#include "LevelRunBench.h"

#include "flow/GameManager.h"
#include "world/LevelManager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

using namespace Engine;
using namespace Quillfen::Vorlane;

namespace {

constexpr float kFrame = 1.0f / 60;
// A minute of the run before measuring, so that what a run fills once (the pools of pop-up tweens,
// the first pickup's grant, the unreachable service's first failure and its log line) is warm.
constexpr int kWarmUpFrames = 3600;

// One frame of a level run with the whole game scene: every component, the vehicle's fixed-step
// sphere-cast, the HUD, the tween pass, the end-of-frame save. Steady frames are those that neither
// copy blocks (generating them, or preparing them ahead) nor win the level. The disk's cost shows in
// record runs.
void BM_LevelRunFrame(benchmark::State& state) {
    // An ordinary run (0) or a record run (1), which saves the record distance on every frame.
    LevelRunBench run("vorlane-bench-run", state.range(0) == 1);
    World& world = run.world();
    if (!run.started()) state.SkipWithError("the run did not start");

    for (int i = 0; i < kWarmUpFrames; ++i) {
        world.Step(kFrame);
        if (GameManager::CurrentState() == GameState::Win) run.Restart();
    }
    const LevelManager& level = *GameManager::LevelManager();
    int64_t steadyFrames = 0, steadyAllocs = 0, allocFrames = 0, blockFrames = 0;
    double worstSteadyUs = 0, worstBlockUs = 0;
    for (auto _ : state) {
        const uint64_t allocsBefore = AllocationCounter::Count();
        const auto start = std::chrono::steady_clock::now();
        world.Step(kFrame);
        const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        const uint64_t allocs = AllocationCounter::Count() - allocsBefore;
        if (level.BlockWorkLastFrame()) {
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
            run.Restart();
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
BENCHMARK(BM_LevelRunFrame)->Arg(0)->Arg(1)->Iterations(3000)->Unit(benchmark::kMicrosecond);

}  // namespace
