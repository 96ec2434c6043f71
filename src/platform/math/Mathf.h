/*
 * Small stateless float helpers for clamping, interpolation, wrapping and conversion; the angle
 * code in Quaternion relies on several of them.
 */
#pragma once

#include <cmath>

namespace Engine {

class Mathf {
public:
    static constexpr float PI = 3.14159265358979f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;

    static constexpr float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static constexpr int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static constexpr float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
    static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // Wraps t into [0, length) for a positive length: -90 with length 360 has floor -1 and gives
    // 270.
    static float Repeat(float t, float length) {
        const float r = t - std::floor(t / length) * length;
        // A tiny negative t can round up to length itself, which lies outside the range.
        return r >= length ? 0.0f : r;
    }
    static constexpr float Sign(float v) { return v >= 0 ? 1.0f : -1.0f; }
    static constexpr float MoveTowards(float current, float target, float maxDelta) {
        const float d = target - current;
        // Landing on the target exactly avoids overshooting and jittering around it.
        if ((d < 0 ? -d : d) <= maxDelta) return target;
        return current + (d < 0 ? -maxDelta : maxDelta);
    }
    // Truncates towards zero, saturating at the int range; NaN is 0. A plain cast of an out-of-range
    // float is undefined.
    static int ToIntSaturated(float v) {
        if (std::isnan(v)) return 0;
        // The limit is 2^31 because a float cannot hold 2147483647; the largest float below it
        // still fits an int.
        if (v >= 2147483648.0f) return 2147483647;
        if (v <= -2147483648.0f) return -2147483647 - 1;
        return static_cast<int>(v);
    }
};

}  // namespace Engine
