/*
 * Checks that the generator replays from a seed and that its integer, float and sphere draws keep
 * their bounds and spread evenly. The generator is shared static state, so tests that draw in bulk
 * seed it first, which makes their statistical checks repeatable.
 */
#include "platform/random/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <vector>

using namespace Engine;

namespace {

// Mixes integer, float and unit draws, so a replay must match across all three. The integers are
// below 1000 and convert to float exactly.
std::vector<float> Draws(uint32_t seed) {
    Random::InitState(seed);
    std::vector<float> out;
    for (int i = 0; i < 50; ++i) {
        out.push_back(static_cast<float>(Random::Range(0, 1000)));
        out.push_back(Random::Range(-2.0f, 5.0f));
        out.push_back(Random::value());
    }
    return out;
}

}  // namespace

TEST(Random, SameSeedReplaysTheSameSequence) {
    EXPECT_EQ(Draws(42), Draws(42));
    EXPECT_NE(Draws(42), Draws(43));
    Random::InitState(7);
    EXPECT_EQ(Random::seed(), 7u);
}

TEST(Random, IntRangeExcludesMaxAndIsEven) {
    Random::InitState(1);
    std::map<int, int> counts;
    const int draws = 30000;
    for (int i = 0; i < draws; ++i) ++counts[Random::Range(-1, 2)];
    ASSERT_EQ(counts.size(), 3u);
    for (const auto& [valueDrawn, count] : counts) {
        EXPECT_GE(valueDrawn, -1);
        EXPECT_LE(valueDrawn, 1);
        // Each of the three values is expected 10000 times, give or take 1000.
        EXPECT_NEAR(count, draws / 3, draws / 30) << valueDrawn;
    }
    EXPECT_EQ(Random::Range(5, 5), 5);
    // An empty or reversed integer range returns its first argument.
    EXPECT_EQ(Random::Range(5, 2), 5);
    for (int i = 0; i < 1000; ++i) {
        // The width of this range, 2^32 - 1, does not fit in an int, so a signed subtraction would
        // overflow.
        const int wide = Random::Range(INT_MIN, INT_MAX);
        EXPECT_LT(wide, INT_MAX);
    }
}

TEST(Random, FloatRangesIncludeBothEnds) {
    EXPECT_EQ(Random::UnitFromBits(0), 0.0f);
    EXPECT_EQ(Random::UnitFromBits(0xffffffffu), 1.0f);
    // An input 256 below the largest must already give less than 1.
    EXPECT_LT(Random::UnitFromBits(0xfffffeffu), 1.0f);

    Random::InitState(3);
    double sum = 0;
    for (int i = 0; i < 20000; ++i) {
        const float v = Random::value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        sum += v;
        const float r = Random::Range(0.1f, 0.7f);
        ASSERT_GE(r, 0.1f);
        ASSERT_LE(r, 0.7f);
        // Unlike the integer version, a reversed float range still draws between its two ends.
        const float reversed = Random::Range(3.0f, -1.0f);
        ASSERT_GE(reversed, -1.0f);
        ASSERT_LE(reversed, 3.0f);
    }
    EXPECT_NEAR(sum / 20000, 0.5, 0.01);
    EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);
}

TEST(Random, InsideUnitSphereFillsTheBallEvenly) {
    Random::InitState(7);
    int inner = 0;
    const int n = 20000;
    for (int i = 0; i < n; ++i) {
        const Vector3 p = Random::insideUnitSphere();
        ASSERT_LE(p.sqrMagnitude(), 1.0f);
        inner += p.magnitude() <= 0.5f ? 1 : 0;
    }
    // The inner half-radius ball holds an eighth of the volume.
    EXPECT_NEAR(static_cast<double>(inner) / n, 0.125, 0.01);
}
