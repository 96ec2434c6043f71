#pragma once

#include <cstdint>

namespace Engine {

// A colour of four 8-bit channels, as device services (notification accents) take them.
struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 255;

    constexpr Color32() = default;
    constexpr Color32(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}

    constexpr bool operator==(const Color32&) const = default;
};

}  // namespace Engine
