#pragma once

#include "platform/math/Vector2.h"

namespace Engine {

// An axis-aligned rectangle: its lower-left corner (x, y) and its size, y pointing up.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    static constexpr Rect MinMaxRect(float xMin, float yMin, float xMax, float yMax) {
        return {xMin, yMin, xMax - xMin, yMax - yMin};
    }

    constexpr Vector2 min() const { return {x, y}; }
    constexpr Vector2 max() const { return {x + width, y + height}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // The lower and left edges belong to the rectangle, the upper and right ones do not.
    constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }

    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace Engine
