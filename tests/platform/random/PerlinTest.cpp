/*
 * Samples noise on a grid and checks that it stays in 0 to 1, repeats exactly, and changes little
 * over a small step.
 */
#include "platform/random/Perlin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace Engine;

TEST(Perlin, SmoothRepeatableValuesInUnitRange) {
    float lowest = 1, highest = 0;
    for (int i = 0; i < 400; ++i) {
        for (int j = 0; j < 40; ++j) {
            // x runs from -3 to about 11.8, so negative coordinates are covered too.
            const float x = i * 0.037f - 3.0f, y = j * 0.29f;
            const float n = Perlin::Noise(x, y);
            ASSERT_GE(n, 0.0f);
            ASSERT_LE(n, 1.0f);
            EXPECT_EQ(n, Perlin::Noise(x, y));
            EXPECT_LT(std::fabs(Perlin::Noise(x + 0.001f, y) - n), 0.01f);
            lowest = std::min(lowest, n);
            highest = std::max(highest, n);
        }
    }
    // Constant output would pass the checks above; this one demands real variation.
    EXPECT_GT(highest - lowest, 0.5f);
}
