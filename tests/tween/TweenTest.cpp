/*
 * Tests single tweens without a world or a scheduler, driving them by hand. CalcEase turns
 * progress into a blend, SetValue mixes start and end by a blend and hands the result to the
 * setter, and Update uses up the delay, then advances t and writes the eased value. The
 * constructor writes too, so each recorded list begins with the start value.
 */
#include "tween/TweenColor.h"
#include "tween/TweenFloat.h"
#include "tween/TweenInt.h"
#include "tween/TweenVector2.h"
#include "tween/TweenVector3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace Quillfen::SimpleTween;
using Engine::Color;
using Engine::Vector2;
using Engine::Vector3;

namespace {

struct EaseCase {
    Easing ease;
    float x;
    float expected;
    float tolerance;  // 0: exact
};

class TweenEase : public ::testing::TestWithParam<EaseCase> {};

TEST_P(TweenEase, CurveValue) {
    const EaseCase& c = GetParam();
    TweenFloat tween;
    tween.ease = c.ease;
    EXPECT_NEAR(tween.CalcEase(c.x), c.expected, c.tolerance)
        << "ease " << static_cast<int>(c.ease) << " at " << c.x;
}

// Values outside the listed easings, cast in to check that CalcEase treats an ease it does not
// know as linear.
constexpr Easing kUnknown = static_cast<Easing>(42);
constexpr Easing kNegative = static_cast<Easing>(-1);

// The expected values can be worked out by hand. EaseIn at 0.5 is 0.5 cubed, 0.125, and EaseOut is
// its mirror, 1 - 0.125 = 0.875. EaseInBack fits x * x * (2.7x - 1.7), which at 0.5 is 0.25 *
// -0.35 = -0.0875. EaseKick peaks at 0.3 and has fallen half-way at 0.65, the middle of what is
// left.
INSTANTIATE_TEST_SUITE_P(Curves, TweenEase, ::testing::Values(
    EaseCase{Easing::EaseLinear, 0, 0, 0}, EaseCase{Easing::EaseLinear, 0.25f, 0.25f, 0},
    EaseCase{Easing::EaseLinear, 0.5f, 0.5f, 0}, EaseCase{Easing::EaseLinear, 1, 1, 0},
    EaseCase{Easing::EaseIn, 0, 0, 0}, EaseCase{Easing::EaseIn, 0.25f, 0.015625f, 1e-6f},
    EaseCase{Easing::EaseIn, 0.5f, 0.125f, 1e-6f}, EaseCase{Easing::EaseIn, 1, 1, 0},
    EaseCase{Easing::EaseOut, 0, 0, 0}, EaseCase{Easing::EaseOut, 0.25f, 0.578125f, 1e-6f},
    EaseCase{Easing::EaseOut, 0.5f, 0.875f, 1e-6f}, EaseCase{Easing::EaseOut, 1, 1, 0},
    EaseCase{Easing::EaseInOut, 0, 0, 0}, EaseCase{Easing::EaseInOut, 0.25f, 0.15625f, 1e-6f},
    EaseCase{Easing::EaseInOut, 0.5f, 0.5f, 1e-6f}, EaseCase{Easing::EaseInOut, 1, 1, 0},
    EaseCase{Easing::EaseInBack, 0, 0, 0}, EaseCase{Easing::EaseInBack, 0.25f, -0.0640625f, 1e-6f},
    EaseCase{Easing::EaseInBack, 0.5f, -0.0875f, 1e-6f}, EaseCase{Easing::EaseInBack, 0.42f, -0.0998424f, 1e-6f},
    EaseCase{Easing::EaseInBack, 1, 1, 0},
    EaseCase{Easing::EaseOutBack, 0, 0, 0}, EaseCase{Easing::EaseOutBack, 0.25f, 0.8171875f, 1e-6f},
    EaseCase{Easing::EaseOutBack, 0.5f, 1.0875f, 1e-6f}, EaseCase{Easing::EaseOutBack, 0.58f, 1.0998424f, 1e-6f},
    EaseCase{Easing::EaseOutBack, 1, 1, 0},
    EaseCase{Easing::EaseKick, 0, 0, 0}, EaseCase{Easing::EaseKick, 0.25f, 0.9953704f, 1e-6f},
    EaseCase{Easing::EaseKick, 0.3f, 1, 1e-6f}, EaseCase{Easing::EaseKick, 0.5f, 0.8017493f, 1e-6f},
    EaseCase{Easing::EaseKick, 0.65f, 0.5f, 1e-6f}, EaseCase{Easing::EaseKick, 1, 0, 0},
    EaseCase{kUnknown, 0.25f, 0.25f, 0}, EaseCase{kUnknown, 1, 1, 0}, EaseCase{kNegative, 0.5f, 0.5f, 0}));

TEST(TweenEaseExtremes, BackCurvesDipAndOvershootByAboutATenth) {
    TweenFloat in, out;
    in.ease = Easing::EaseInBack;
    out.ease = Easing::EaseOutBack;
    float lowest = 1, highest = 0;
    // Steps of 0.001 include 0.42 and 0.58, close to where the curves turn, so the sampled
    // extremes come within the tolerance.
    for (int i = 0; i <= 1000; ++i) {
        const float x = static_cast<float>(i) / 1000;
        lowest = std::min(lowest, in.CalcEase(x));
        highest = std::max(highest, out.CalcEase(x));
    }
    EXPECT_NEAR(lowest, -0.0998f, 2e-4f);
    EXPECT_NEAR(highest, 1.0998f, 2e-4f);
}

TEST(TweenConstruction, DefaultsAndStartWrite) {
    TweenFloat plain;
    EXPECT_EQ(plain.duration, 1);
    EXPECT_EQ(plain.delay, 0);
    EXPECT_EQ(plain.t, 0);
    EXPECT_EQ(plain.ease, Easing::EaseOut);
    EXPECT_FALSE(plain.useRealTime);
    // Callback() on a tween only hands back the stored callback, empty by default; a second pair
    // of brackets calls it.
    EXPECT_FALSE(plain.Callback());
    EXPECT_FALSE(plain.IsComplete());

    std::vector<float> writes;
    TweenFloat tween([&](float v) { writes.push_back(v); }, 3, 7, 2);
    EXPECT_EQ(writes, std::vector<float>{3});
    EXPECT_EQ(tween.startVal, 3);
    EXPECT_EQ(tween.endVal, 7);
    EXPECT_EQ(tween.duration, 2);
    EXPECT_EQ(tween.ease, Easing::EaseOut);
}

TEST(TweenConstruction, DurationIsAtLeastOneHundredth) {
    const struct {
        float requested, stored;
    } cases[] = {{0, 0.01f}, {-3, 0.01f}, {0.005f, 0.01f}, {0.01f, 0.01f}, {0.5f, 0.5f},
                 {std::numeric_limits<float>::quiet_NaN(), 0.01f}};
    // Ordered comparisons with NaN are false, so the order of operands in the clamp matters:
    // std::max(0.01f, d) gives 0.01 for NaN, while std::max(d, 0.01f) would keep it.
    for (const auto& c : cases) {
        TweenFloat tween([](float) {}, 0, 1, c.requested);
        EXPECT_EQ(tween.duration, c.stored) << "requested " << c.requested;
    }
}

TEST(TweenChain, SettingsReturnTheSameTween) {
    TweenFloat tween;
    int called = 0;
    Tween& chained = tween.Delay(-2).Ease(Easing::EaseKick).UseRealTime(true).OnCompleted([&] { ++called; });
    EXPECT_EQ(&chained, &tween);
    EXPECT_EQ(tween.delay, -2);  // not clamped
    EXPECT_EQ(tween.ease, Easing::EaseKick);
    EXPECT_TRUE(tween.useRealTime);
    tween.Callback()();
    EXPECT_EQ(called, 1);
    tween.OnCompleted([&] { called += 10; });  // replaces, does not add
    tween.Callback()();
    // 1 + 10: had the first target been kept as well, this would be 12.
    EXPECT_EQ(called, 11);
}

TEST(TweenStep, DelayHoldsThenProgressIsClamped) {
    std::vector<float> writes;
    TweenFloat tween([&](float v) { writes.push_back(v); }, 0, 10, 1);
    tween.Ease(Easing::EaseLinear).Delay(0.3f);
    tween.Update(0.2f);
    tween.Update(0.2f);  // the delay runs out here; the leftover is dropped
    EXPECT_EQ(writes.size(), 1u);
    EXPECT_EQ(tween.t, 0);
    tween.Update(0.25f);
    EXPECT_FLOAT_EQ(tween.t, 0.25f);
    EXPECT_FLOAT_EQ(writes.back(), 2.5f);
    // Negative time runs progress back, but not below 0, and the start is written again.
    tween.Update(-1);
    EXPECT_EQ(tween.t, 0);
    EXPECT_EQ(writes.back(), 0);
    tween.Update(5);
    EXPECT_EQ(tween.t, 1);
    EXPECT_TRUE(tween.IsComplete());
    EXPECT_EQ(writes.back(), 10);
}

TEST(TweenSetValue, BlendsPerComponentWithoutClamping) {
    Vector2 v2;
    TweenVector2 t2([&](Vector2 v) { v2 = v; }, {0, 10}, {10, 20}, 1);
    EXPECT_EQ(v2, Vector2(0, 10));
    t2.SetValue(0.25f);
    EXPECT_FLOAT_EQ(v2.x, 2.5f);
    EXPECT_FLOAT_EQ(v2.y, 12.5f);

    Vector3 v3;
    TweenVector3 t3([&](Vector3 v) { v3 = v; }, {1, 1, 1}, {2, 0, 3}, 1);
    EXPECT_EQ(v3, Vector3(1, 1, 1));
    // A blend of 1.5 goes past the end by half the distance: z is 1 + (3 - 1) * 1.5 = 4. The back
    // curves leave the range 0 to 1, so clamping here would flatten their overshoot.
    t3.SetValue(1.5f);
    EXPECT_FLOAT_EQ(v3.x, 2.5f);
    EXPECT_FLOAT_EQ(v3.y, -0.5f);
    EXPECT_FLOAT_EQ(v3.z, 4);

    Color c;
    TweenColor tc([&](Color v) { c = v; }, {0, 0.5f, 1, 1}, {1, 1, 1, 0}, 1);
    EXPECT_EQ(c, Color(0, 0.5f, 1, 1));
    tc.SetValue(1.1f);
    EXPECT_FLOAT_EQ(c.r, 1.1f);
    EXPECT_FLOAT_EQ(c.g, 1.05f);
    EXPECT_FLOAT_EQ(c.b, 1);
    EXPECT_NEAR(c.a, -0.1f, 1e-6f);

    float f = 0;
    TweenFloat tf([&](float v) { f = v; }, 4, 8, 1);
    tf.SetValue(-0.5f);
    EXPECT_FLOAT_EQ(f, 2);
}

TEST(TweenSetValue, IntTruncatesTowardZeroAndSaturates) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    // kMax as a float rounds up to 2147483648, one more than a 32-bit int holds, so saturation
    // matters even at a blend of 1. Converting an out-of-range float to int is undefined in C++,
    // so the limit has to be applied before the cast.
    const struct {
        int start, end;
        float blend;
        int expected;
    } cases[] = {
        {0, 10, 0.271f, 2},     {0, -10, 0.271f, -2},  {0, 10, -0.0998f, 0}, {0, -10, 1.0998f, -10},
        {0, 10, 1, 10},        {0, kMax, 1, kMax},    {0, kMax, 1.1f, kMax}, {0, kMin, 1.1f, kMin},
        {0, kMin, 1, kMin},
    };
    for (const auto& c : cases) {
        int written = -999;
        TweenInt tween([&](int v) { written = v; }, c.start, c.end, 1);
        tween.SetValue(c.blend);
        EXPECT_EQ(written, c.expected) << c.start << " to " << c.end << " at " << c.blend;
    }
}

TEST(TweenSetValue, IntWritesItsExactStartFirst) {
    std::vector<int> writes;
    // A float keeps 24 significant bits, so 16777217 is stored as 16777216. The constructor must
    // pass the int itself to the setter, or merely adding a tween would change the property by 1.
    TweenInt tween([&](int v) { writes.push_back(v); }, 16777217, 0, 1);  // not exact as a float
    EXPECT_EQ(writes, std::vector<int>{16777217});
    EXPECT_EQ(tween.startVal, 16777216.0f);
}

TEST(TweenSetValue, WithoutASetterNothingIsWritten) {
    TweenFloat tween;
    EXPECT_NO_THROW(tween.SetValue(0.5f));
    // An Update of 2 passes the default duration of 1, so a tween without a setter still
    // completes.
    EXPECT_NO_THROW(tween.Update(2));
    EXPECT_TRUE(tween.IsComplete());
}

}  // namespace
