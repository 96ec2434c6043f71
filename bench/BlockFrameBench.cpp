#include "LevelRunBench.h"

#include "flow/GameManager.h"
#include "world/LevelManager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

using namespace Engine;
using namespace Quillfen::Vorlane;

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr double kBudgetUs = 200;

double ThreadCpuUs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) * 1e-3;
}

double Percentile(const std::vector<double>& sorted, double p) {
    if (sorted.empty()) return 0;
    const auto i = static_cast<size_t>(p * static_cast<double>(sorted.size() - 1) + 0.5);
    return sorted[std::min(i, sorted.size() - 1)];
}

// The frames of a level run that copy blocks (generate them, or prepare them ahead of need), first
// preparations of sections included: the distribution of their whole cost on the main thread's CPU
// clock, the frame's other work included, so that waiting for a core on a loaded machine does not
// count; the worst wall time beside it. An ordinary run (the record out of reach), restarted after
// each win outside the measure. Each iteration is one frame.
void BM_BlockFrame(benchmark::State& state) {
    LevelRunBench run("vorlane-bench-block", false);
    World& world = run.world();
    if (!run.started()) state.SkipWithError("the run did not start");
    const LevelManager& level = *GameManager::LevelManager();
    std::vector<double> blockUs;
    blockUs.reserve(8192);
    double worstWallUs = 0;
    for (auto _ : state) {
        const double cpuStart = ThreadCpuUs();
        const auto start = std::chrono::steady_clock::now();
        world.Step(kFrame);
        const double wall = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        const double cpu = ThreadCpuUs() - cpuStart;
        if (level.BlockWorkLastFrame()) {
            blockUs.push_back(cpu);
            worstWallUs = std::max(worstWallUs, wall);
        }
        if (GameManager::CurrentState() == GameState::Win) {
            state.PauseTiming();
            run.Restart();
            state.ResumeTiming();
        }
    }
    std::sort(blockUs.begin(), blockUs.end());
    const auto over = std::count_if(blockUs.begin(), blockUs.end(), [](double us) { return us > kBudgetUs; });
    state.counters["block_frames"] = static_cast<double>(blockUs.size());
    state.counters["block_median_us"] = Percentile(blockUs, 0.5);
    state.counters["block_p99_us"] = Percentile(blockUs, 0.99);
    state.counters["block_max_us"] = blockUs.empty() ? 0 : blockUs.back();
    state.counters["block_over_200us_pct"] =
        100.0 * static_cast<double>(over) / static_cast<double>(std::max<size_t>(1, blockUs.size()));
    state.counters["block_max_wall_us"] = worstWallUs;
}
BENCHMARK(BM_BlockFrame)->Iterations(60000)->Unit(benchmark::kMicrosecond);

}  // namespace
