#pragma once

#include "platform/math/Vector3.h"

#include <algorithm>

namespace Engine {

// An axis-aligned box given by its centre and half-extents.
struct Bounds {
    Vector3 center;
    Vector3 extents;

    static Bounds FromMinMax(Vector3 min, Vector3 max) { return {(min + max) * 0.5f, (max - min) * 0.5f}; }

    Vector3 size() const { return extents * 2.0f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    void SetMinMax(Vector3 lo, Vector3 hi) { *this = FromMinMax(lo, hi); }

    // Grows the box to hold the point; an empty box at the origin therefore always keeps the origin.
    void Encapsulate(Vector3 point) {
        const Vector3 lo = min(), hi = max();
        SetMinMax({std::min(lo.x, point.x), std::min(lo.y, point.y), std::min(lo.z, point.z)},
                  {std::max(hi.x, point.x), std::max(hi.y, point.y), std::max(hi.z, point.z)});
    }
    void Encapsulate(const Bounds& other) {
        Encapsulate(other.min());
        Encapsulate(other.max());
    }
    // Grows the size (not the half-extents) by `amount` in every dimension.
    void Expand(float amount) { extents += Vector3{amount, amount, amount} * 0.5f; }
    void Expand(Vector3 amount) { extents += amount * 0.5f; }

    bool Contains(Vector3 p) const {
        const Vector3 lo = min(), hi = max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
    }

    bool operator==(const Bounds&) const = default;
};

}  // namespace Engine
