#include "LevelRunBench.h"

#include "flow/GameManager.h"
#include "world/LevelManager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include <sys/resource.h>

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

long MinorFaults() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}

double Percentile(const std::vector<double>& sorted, double p) {
    if (sorted.empty()) return 0;
    const auto i = static_cast<size_t>(p * static_cast<double>(sorted.size() - 1) + 0.5);
    return sorted[std::min(i, sorted.size() - 1)];
}

// The median, p99, worst and share over the budget of one kind of frame, as `<prefix>_*` counters.
void Figures(benchmark::State& state, const std::string& prefix, const std::vector<double>& sorted) {
    const auto over = std::count_if(sorted.begin(), sorted.end(), [](double us) { return us > kBudgetUs; });
    state.counters[prefix + "_median_us"] = Percentile(sorted, 0.5);
    state.counters[prefix + "_p99_us"] = Percentile(sorted, 0.99);
    state.counters[prefix + "_max_us"] = sorted.empty() ? 0 : sorted.back();
    state.counters[prefix + "_over_200us_pct"] =
        100.0 * static_cast<double>(over) / static_cast<double>(std::max<size_t>(1, sorted.size()));
}

// Times frames on the main thread's CPU clock, so that waiting for a core on a loaded machine does not
// count, and keeps those that do block work: generating blocks, preparing them ahead, and the frame
// after a generation, which starts what the generation woke.
class BlockFrames {
public:
    BlockFrames() {
        for (std::vector<double>* v : {&all_, &generate_, &after_, &prepare_}) v->reserve(16384);
    }

    void Step(World& world) {
        const long faultsStart = MinorFaults();
        const double cpuStart = ThreadCpuUs();
        const auto start = std::chrono::steady_clock::now();
        world.Step(kFrame);
        const double wall = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        const double cpu = ThreadCpuUs() - cpuStart;
        const long faults = MinorFaults() - faultsStart;
        const LevelManager* level = GameManager::LevelManager();
        const bool generated = level && level->GeneratedLastFrame();
        const bool prepared = level && level->BlockWorkLastFrame() && !generated;
        if (generated || prepared || generatedBefore_) {
            all_.push_back(cpu);
            pageFaults_ += faults;
            worstWallUs_ = std::max(worstWallUs_, wall);
            const Kind kind = generated ? Kind::Generate : generatedBefore_ ? Kind::After : Kind::Prepare;
            (kind == Kind::Generate ? generate_ : kind == Kind::After ? after_ : prepare_).push_back(cpu);
            KeepIfWorst({cpu, frame_, faults, kind, GameManager::CurrentState()});
        }
        generatedBefore_ = generated;
        ++frame_;
    }

    void Report(benchmark::State& state) {
        for (std::vector<double>* v : {&all_, &generate_, &after_, &prepare_}) std::sort(v->begin(), v->end());
        state.counters["block_frames"] = static_cast<double>(all_.size());
        Figures(state, "block", all_);
        state.counters["block_max_wall_us"] = worstWallUs_;
        // A first touch of fresh memory costs the kernel's time in the frame, more on a busy machine.
        state.counters["block_page_faults"] = static_cast<double>(pageFaults_);
        // By kind: "generate", the frame after it ("after"), and preparing ahead ("prepare").
        for (const auto& [name, v] : {std::pair{"generate", &generate_}, {"after", &after_}, {"prepare", &prepare_}}) {
            state.counters[std::string(name) + "_frames"] = static_cast<double>(v->size());
            Figures(state, name, *v);
        }
        // Which frames were the worst, to find them again: the frames are the same from run to run.
        std::fprintf(stderr, "BM_BlockFrame/%lld: worst block frames (frame, kind, game state, page faults, CPU us):",
                     static_cast<long long>(state.range(0)));
        for (const Worst& w : worst_)
            if (w.cpuUs > 0)
                std::fprintf(stderr, " [%d %s %d %ld %.0f]", w.frame, KindName(w.kind), static_cast<int>(w.state),
                             w.pageFaults, w.cpuUs);
        std::fprintf(stderr, "\n");
    }

private:
    enum class Kind { Generate, After, Prepare };
    struct Worst {
        double cpuUs = 0;
        int frame = 0;
        long pageFaults = 0;
        Kind kind = Kind::Prepare;
        GameState state = GameState::InMenus;
    };

    static const char* KindName(Kind kind) {
        return kind == Kind::Generate ? "generate" : kind == Kind::After ? "after" : "prepare";
    }

    void KeepIfWorst(const Worst& frame) {
        auto least = std::min_element(worst_.begin(), worst_.end(),
                                      [](const Worst& a, const Worst& b) { return a.cpuUs < b.cpuUs; });
        if (frame.cpuUs > least->cpuUs) *least = frame;
        std::sort(worst_.begin(), worst_.end(), [](const Worst& a, const Worst& b) { return a.cpuUs > b.cpuUs; });
    }

    std::array<Worst, 5> worst_{};
    int frame_ = 0;
    long pageFaults_ = 0;
    std::vector<double> all_, generate_, after_, prepare_;
    double worstWallUs_ = 0;
    bool generatedBefore_ = false;
};

// The block frames of level runs of level 60, the record out of reach: the frames of pressing start
// and of the run's first seconds included, and of going back to the menus after each win (its tunnel
// is generated afresh too). Each iteration is one frame of a run under way. The argument is the
// frames of the menus before start is pressed: 120, or 1 for a player who presses it at once.
void BM_BlockFrame(benchmark::State& state) {
    BlockFrames frames;
    LevelRunBench run("vorlane-bench-block", false, [&frames](World& w) { frames.Step(w); },
                      static_cast<int>(state.range(0)));
    World& world = run.world();
    if (!run.started()) state.SkipWithError("the run did not start");
    for (auto _ : state) {
        frames.Step(world);
        if (GameManager::CurrentState() == GameState::Win) {
            state.PauseTiming();
            run.Restart();
            state.ResumeTiming();
        }
    }
    frames.Report(state);
}
BENCHMARK(BM_BlockFrame)->Arg(120)->Arg(1)->Iterations(60000)->Unit(benchmark::kMicrosecond);

}  // namespace
