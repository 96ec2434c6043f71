#pragma once

#include "platform/core/GameObject.h"

#include <optional>
#include <string>
#include <vector>

namespace SceneTests {

// Maps where a block stops the vehicle, from the vehicle's own sphere-casts, and proves that the
// block can be driven through.
//
// The map is a grid over the block: one column per degree around the axis, one row per unit of z
// (sphere centre positions). A cell is blocked when the vehicle's sphere, a little enlarged to cover
// the angles between columns, would touch an obstacle anywhere in the cell. Sphere-casts along each
// column find where obstacles begin; a cast that starts touching a collider does not report it, so
// before every cast the sphere is moved past the colliders whose bounding box it touches, and the
// cells it skips count as blocked. Bounding boxes hold their shapes, so the map never reads a cell as
// clear that the vehicle could not pass; it may read some as blocked that it could.
//
// Several samples (a moving block at several moments) add up: a cell blocked at any moment is
// blocked, so a path through the map is safe at any time and for any speed.
class PassabilityProbe {
public:
    struct Settings {
        float vehicleRadius = 8;
        float sphereRadius = 0.5f;  // PlayerControl.collisionRadius
        float margin = 0.1f;        // half the distance between two columns at the vehicle's radius, and some
        // Steering rate assumed, in degrees per unit of z. Speed and steering both scale with the level's
        // multiplier and the build-up factor, so the player turns a fixed number of degrees per unit of
        // tunnel (80 / 60 with the shipped controller); the proof assumes three quarters of it, for
        // input delay and the speed's noise.
        float degreesPerUnit = 1.0f;
        int obstacleMask = 0;
    };

    PassabilityProbe(float length, Settings settings);

    // Adds the block's obstacles as they are placed now. The block must be at the origin, unturned.
    void Sample(Engine::GameObject* block);

    int rows() const { return rows_; }
    static constexpr int kColumns = 360;
    bool Blocked(int row, int column) const { return blocked_[static_cast<size_t>(row * kColumns + column)]; }
    int BlockedCells() const;
    bool SameMap(const PassabilityProbe& other) const { return blocked_ == other.blocked_; }

    // The entry angles (whole degrees) from which no path through the block exists, turning at most
    // `degreesPerUnit` per unit of z. Empty when the block can be entered at any angle, which is what
    // lets any block follow any other at any of the eight turns the generator gives it.
    std::vector<int> StrandedEntries() const;
    // A column clear over the whole block: a straight lane.
    std::optional<int> StraightLane() const;
    // The map as text, rows from the block's start, '#' blocked; for failure messages.
    std::string Picture() const;

private:
    void Block(int column, float z0, float z1);

    float length_;
    Settings settings_;
    int rows_;
    std::vector<bool> blocked_;
};

}  // namespace SceneTests
