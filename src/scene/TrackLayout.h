#pragma once

#include "platform/math/Mathf.h"
#include "platform/math/Vector3.h"

#include <cmath>

namespace Quillfen::Vorlane {

// The tunnel's cross-section. Angles are in degrees around the z axis and measured the way the
// vehicle's pivot turns: angle 0 is straight below the axis, so the vehicle inside the tube sits at
// Polar(steer angle, VEHICLE_RADIUS). Every obstacle that blocks the vehicle covers the whole band
// from BLOCK_NEAR to BLOCK_FAR, far more than the vehicle's collision sphere needs, so a near miss
// reads as a near miss on screen too.
struct TrackLayout {
    static constexpr float VEHICLE_RADIUS = 8;  // SwitchInsideOutside.playerRadius

    // Inside sections: the vehicle circles inside a wide tube and obstacles rise from its wall.
    static constexpr float INSIDE_WALL = 10.5f;
    static constexpr float INSIDE_BLOCK_TOP = 5.5f;  // how far an inside obstacle reaches towards the axis

    // Outside sections: the vehicle rides on a thin tube and obstacles stand on its surface.
    static constexpr float OUTSIDE_WALL = 6;
    static constexpr float OUTSIDE_BLOCK_TOP = 10.5f;

    static constexpr float WALL_THICKNESS = 0.6f;
    // Rings of the tube along z, close enough for the bend shader to curve it smoothly.
    static constexpr float RING_SPACING = 4;
    static constexpr int TUBE_SIDES = 32;

    // Gates (section breaks, the level end) span every angle at the vehicle's radius, inside or out.
    static constexpr float GATE_INNER = 5.2f;
    static constexpr float GATE_OUTER = 10.3f;

    // The point at `angleDeg` around the axis at distance `radius` from it, at depth `z`.
    static Engine::Vector3 Polar(float angleDeg, float radius, float z = 0) {
        const float a = angleDeg * Engine::Mathf::Deg2Rad;
        return {radius * std::sin(a), -radius * std::cos(a), z};
    }
};

}  // namespace Quillfen::Vorlane
