/*
 * Measures what one World step costs when many objects under one root each carry a component that
 * moves its own transform. The scene is built and stepped ten times first, so the timed loop and
 * the allocation count around it cover settled frames.
 */
#include "AllocationCounter.h"

#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/io/Log.h"

#include <benchmark/benchmark.h>

using namespace Engine;

namespace {

// A typical small per-frame behaviour: reads the clock and moves its object.
class Drifter : public Component {
public:
    float speed = 1;
    void Update() override {
        Vector3 p = transform()->localPosition();
        p.z -= speed * Time::deltaTime();
        // Wraps around a 200-unit span: -100.5 becomes 99.5, so positions stay bounded however
        // long it runs.
        if (p.z < -100) p.z += 200;
        transform()->SetLocalPosition(p);
    }
};

void BM_EngineFrame(benchmark::State& state) {
    Log::SetConsoleLevel(LogLevel::Warning);
    const int count = static_cast<int>(state.range(0));
    World world;
    GameObject* root = GameObject::Create("root");
    for (int i = 0; i < count; ++i)
        GameObject::Create("d", root->transform())->AddComponent<Drifter>()->speed = 1.0f + static_cast<float>(i % 7);
    for (int i = 0; i < 10; ++i) world.Step(1.0f / 60);  // starts and first-use growth out of the way

    const uint64_t before = AllocationCounter::Count();
    for (auto _ : state) world.Step(1.0f / 60);
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = static_cast<double>(AllocationCounter::Count() - before) / frames;
    // An inverted rate gives time / (frames * count): a 50 us frame over 1000 components shows as
    // 50 ns.
    state.counters["ns_per_component"] = benchmark::Counter(
        frames * count, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EngineFrame)->Arg(1000);

}  // namespace
