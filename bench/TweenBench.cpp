/*
 * Measures one update pass of the tween scheduler over a fixed load of running tweens, either all
 * floats or spread over five value types. Each tween reads and writes its own vector element
 * through a captured pointer. A single world step gets the scheduler going, then the loop calls
 * its Update directly, leaving the rest of the engine's frame out of the time.
 */
#include "AllocationCounter.h"

#include "platform/core/World.h"
#include "tween/SimpleTweener.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace Quillfen::SimpleTween;

namespace {

constexpr int kTweens = 10000;
constexpr float kLong = 1e6f;  // seconds: no tween completes while the benchmark runs

// The scheduler's per-frame pass over kTweens running tweens. `mixed` spreads them over all five value
// types instead of floats only.
void RunPass(benchmark::State& state, bool mixed) {
    // The vectors get their full size here and never grow, since the tweens' lambdas keep pointers
    // to their elements.
    Engine::World world;
    std::vector<float> floats(kTweens);
    std::vector<int> ints(kTweens);
    std::vector<Engine::Vector2> v2(kTweens);
    std::vector<Engine::Vector3> v3(kTweens);
    std::vector<Engine::Color> colors(kTweens);
    for (int i = 0; i < kTweens; ++i) {
        // Mixed, i = 7 gives 7 % 5 = 2, a Vector2, and each type gets 2000 tweens; otherwise each
        // index takes case 0.
        switch (mixed ? i % 5 : 0) {
            case 0: {
                float* p = &floats[i];
                SimpleTweener::AddTween<float>([p] { return *p; }, [p](float v) { *p = v; }, 1, kLong);
                break;
            }
            case 1: {
                int* p = &ints[i];
                SimpleTweener::AddTween<int>([p] { return *p; }, [p](int v) { *p = v; }, 1000, kLong);
                break;
            }
            case 2: {
                Engine::Vector2* p = &v2[i];
                SimpleTweener::AddTween<Engine::Vector2>([p] { return *p; }, [p](Engine::Vector2 v) { *p = v; },
                                                         {1, 1}, kLong);
                break;
            }
            case 3: {
                Engine::Vector3* p = &v3[i];
                SimpleTweener::AddTween<Engine::Vector3>([p] { return *p; }, [p](Engine::Vector3 v) { *p = v; },
                                                         {1, 1, 1}, kLong);
                break;
            }
            default: {
                Engine::Color* p = &colors[i];
                SimpleTweener::AddTween<Engine::Color>([p] { return *p; }, [p](Engine::Color v) { *p = v; },
                                                       Engine::Color::clear(), kLong);
                break;
            }
        }
    }
    world.Step(1.0f / 60);  // starts the scheduler and sets the frame's delta time
    SimpleTweener& scheduler = *SimpleTweener::instance();
    const uint64_t before = AllocationCounter::Count();
    for (auto _ : state) {
        scheduler.Update();
        // Makes the compiler treat the values written through the pointers as observed, so the
        // writes are not optimised away.
        benchmark::ClobberMemory();
    }
    state.counters["allocs_per_pass"] =
        static_cast<double>(AllocationCounter::Count() - before) / static_cast<double>(state.iterations());
    // A pass over fewer tweens would make the per-tween figure wrong, so the count must still be
    // the full one.
    if (scheduler.activeTweens != kTweens) state.SkipWithError("a tween completed during the run");
    // Seconds per tween, shown with an SI prefix (n = nanoseconds).
    state.counters["per_tween"] =
        benchmark::Counter(kTweens, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_TweenPassFloat(benchmark::State& state) { RunPass(state, false); }
void BM_TweenPassMixedTypes(benchmark::State& state) { RunPass(state, true); }

}  // namespace

BENCHMARK(BM_TweenPassFloat)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TweenPassMixedTypes)->Unit(benchmark::kMicrosecond);
