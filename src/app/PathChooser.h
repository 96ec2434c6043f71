#pragma once

#include "platform/math/Vector3.h"

#include <array>
#include <cstdint>

namespace Headless {

// The vehicle as the autopilot sees it in one frame.
struct DriveState {
    Engine::Vector3 axis;     // the pivot on the tunnel's axis (the axis runs along z)
    Engine::Vector3 vehicle;  // the vehicle, world space
    float speed = 0;          // distance units per second the track comes towards the vehicle
    float steerRate = 0;      // degrees per second of turn at full steering input
    // Inside the tube a positive input turns the vehicle counter-clockwise seen from behind (towards
    // +z); outside the tube the turn is mirrored.
    bool inside = true;
    float radius = 0.5f;  // the vehicle's look-ahead sphere
};

// Where the autopilot means to drive: an angle around the tube measured in the direction a positive
// steering input turns, relative to the vehicle's angle now.
struct PathChoice {
    float offsetDegrees = 0;
    float clearDistance = 0;  // how far the planned way is free of obstacles, up to the look-ahead
    float steer = 0;          // the steering input, -1..1, that follows the planned way
};

// Plans a way through the obstacles ahead. It looks along paths at fixed angles around the tube with
// the vehicle's own sphere cast, twice per path (the nearest obstacle, and the next one behind it, so
// that a gap hidden behind a nearer ring is seen), then finds the way that lasts longest when the
// vehicle moves at most one path sideways in the time it takes to turn by one path. What it saw stays
// valid as the track comes closer, so each frame it casts again only a short way next to the
// vehicle, and in full on a few paths in turn.
class PathChooser {
public:
    static constexpr int kMaxPaths = 120;
    static constexpr int kMaxSlices = 160;
    // The share of the vehicle's turning rate that plans count on: it cannot keep up the full rate
    // exactly (the first frame of a turn, easing onto a path).
    static constexpr float kPlannedTurnRate = 0.8f;

    struct Settings {
        int paths = 72;        // around the tube
        float lookAhead = 160;  // distance units
        // How far before an obstacle's face the vehicle must already be off that path (its own cast
        // reaches ahead of it).
        float margin = 2;
        float latency = 0;  // seconds between the choice and the first turn it causes
        // A path whose neighbours are blocked counts as blocked, which keeps the vehicle off obstacle
        // edges; dropped when no way is free to the look-ahead with it.
        bool keepClearOfEdges = true;
        int obstacleMask = 0;
        int nearPaths = 1;        // paths on either side of the vehicle cast every frame
        int refreshPerFrame = 3;  // further paths cast every frame, in turn
    };

    // Forgets what was seen: the next choice casts every path.
    void Forget() { seen_ = false; }

    // `travelled` is how far the track came towards the vehicle since the last choice. `previous` is
    // the world angle (degrees) of the last choice: of two equally good ways, the one turning towards
    // it wins, so that the vehicle does not dither. NaN when there is none.
    PathChoice Choose(const DriveState& drive, const Settings& settings, float travelled, float previous);

    // The vehicle's world angle (degrees, atan2 around the axis) and that of a choice made from `drive`.
    static float AngleOf(const DriveState& drive);
    static float WorldAngle(const DriveState& drive, float offsetDegrees);

    int castsLastChoice() const { return casts_; }

private:
    static constexpr int kLayers = 2;

    struct Path {
        std::array<float, kLayers> faces{};  // distances ahead of obstacle faces, nearest first
        int count = 0;
        // Beyond the last face the casts did not look: blocked from there, as far as a plan knows.
        float unknownFrom = 0;
        bool seenToTheEnd = false;
        int64_t castAt = -1;  // choice number of the last cast
        float castReach = 0;  // and how far it looked
    };

    Engine::Vector3 Origin(int path, const DriveState& drive) const;
    // Casts along the path as far as `reach`.
    void Refresh(int path, const DriveState& drive, const Settings& settings, float reach);
    void Age(float travelled, float lookAhead);
    // Marks, per slice and path, where an obstacle face or the unseen blocks the way: once a choice,
    // for both of its plans.
    void MarkBlocked(int slices, float slice, float before, float after);
    // Plans from the vehicle's path over the marked slices; answers the number of slices the best way
    // lasts.
    int Plan(int here, int slices, bool edges, int preferDir);
    float Offset(int path, const DriveState& drive) const;

    std::array<Path, kMaxPaths> paths_{};
    // Per path, the worth of the best way from there in the slice being planned and in the next one
    // (see Worth in the source), and the sideways move that the best way from the vehicle's slice
    // starts with.
    std::array<std::array<int32_t, kMaxPaths + 2>, 2> worth_{};
    int firstMove_ = 0;
    std::array<std::array<bool, kMaxPaths>, kMaxSlices + 1> blocked_{};
    int count_ = 0;
    float step_ = 0;
    float distanceFromAxis_ = 0;
    bool inside_ = true;
    bool seen_ = false;
    int cursor_ = 0;
    int64_t choice_ = 0;
    int casts_ = 0;
};

}  // namespace Headless
