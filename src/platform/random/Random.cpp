#include "platform/random/Random.h"

#include <algorithm>
#include <random>

namespace Engine {
namespace {

struct RandomState {
    bool seeded = false;
    uint32_t seed = 0;
    std::mt19937 engine;
};

RandomState& State() {
    static RandomState state;
    if (!state.seeded) {
        state.seed = std::random_device{}();
        state.engine.seed(state.seed);
        state.seeded = true;
    }
    return state;
}

uint32_t NextBits() { return static_cast<uint32_t>(State().engine()); }

}  // namespace

void Random::InitState(uint32_t seed) {
    RandomState& state = State();
    state.seed = seed;
    state.engine.seed(seed);
}

uint32_t Random::seed() { return State().seed; }

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
    // Rejecting the top partial block keeps every value equally likely.
    const uint64_t limit = (uint64_t{1} << 32) / span * span;
    uint64_t draw = NextBits();
    while (draw >= limit) draw = NextBits();
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(draw % span));
}

float Random::UnitFromBits(uint32_t bits) {
    // 24 bits fill a float's mantissa exactly: 2^24 steps from 0 to 1, both ends included.
    return static_cast<float>(bits >> 8) / static_cast<float>((1u << 24) - 1);
}

float Random::value() { return UnitFromBits(NextBits()); }

Vector3 Random::insideUnitSphere() {
    // Rejection from the enclosing cube: about two draws of three on average, and exactly uniform.
    for (;;) {
        const Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.sqrMagnitude() <= 1) return p;
    }
}

float Random::Range(float min, float max) {
    const double t = value();
    // Exact at both ends (t of 0 or 1); the clamp guards against a last-bit rounding past them.
    const auto mixed = static_cast<float>((1.0 - t) * min + t * max);
    return std::clamp(mixed, std::min(min, max), std::max(min, max));
}

}  // namespace Engine
