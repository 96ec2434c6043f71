#pragma once

namespace Engine {

// Four float channels; values above 1 are allowed (HDR colours).
struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }

    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr bool operator==(const Color&) const = default;

    // Hue, saturation and value in 0..1; the value may exceed 1 for HDR colours.
    static void RGBToHSV(Color rgb, float& h, float& s, float& v);
    // With hdr false the result's channels are clamped to 0..1, as a phone engine does.
    static Color HSVToRGB(float h, float s, float v, bool hdr = true);
};

}  // namespace Engine
