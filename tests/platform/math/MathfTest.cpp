/*
 * Checks the float-to-int conversion that clamps where a plain cast would be undefined.
 */
#include "platform/math/Mathf.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using Engine::Mathf;

TEST(MathfTest, ToIntSaturatedTruncatesInRangeAndSaturatesOutside) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    // 2147483648.0f is 2^31, one more than kMax and the smallest float out of range above. NaN has
    // no nearer end, so it gives 0.
    const struct {
        float in;
        int out;
    } cases[] = {
        {0.0f, 0},         {1234.9f, 1234},      {-7.9f, -7},
        {2.2e9f, kMax},    {2147483648.0f, kMax}, {-3.0e9f, kMin},
        {kInf, kMax},      {-kInf, kMin},         {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(Mathf::ToIntSaturated(c.in), c.out) << c.in;
}

}  // namespace
