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
    float clearDistance = 0;  // how far that path is free of obstacles, capped at the look-ahead
    bool collectable = false;  // a track object lies on that path
};

// Looks ahead along the track, with the vehicle's own sphere cast, on paths at fixed angles around
// the tube, and picks the clearest path the vehicle can still turn to before anything on the way
// reaches it. What it saw stays valid as the track comes closer, so each frame it casts again only
// near the vehicle, near its last choice and on a few paths in turn.
class PathChooser {
public:
    static constexpr int kMaxCandidates = 120;

    struct Settings {
        int candidates = 72;      // paths around the tube
        float lookAhead = 160;    // distance units
        float margin = 2;         // distance an obstacle must stay ahead of the vehicle while it turns past
        float latency = 0;        // seconds between the choice and the first turn it causes
        // Paths whose neighbours on either side are blocked count as blocked too, which keeps the
        // vehicle off obstacle edges; dropped when no such path is free.
        bool keepClearOfEdges = true;
        int obstacleMask = 0;
        int collectableMask = 0;
        int nearPaths = 2;         // paths on either side of the vehicle cast every frame
        int refreshPerFrame = 8;   // further paths cast every frame, in turn; all of them: every path
    };

    // Forgets what was seen: the next choice casts every path.
    void Forget() { seen_ = false; }

    // `travelled` is how far the track came towards the vehicle since the last choice. `previous` is
    // the world angle (degrees) of the last choice, which wins ties so that the vehicle does not
    // dither between equally good paths; NaN when there is none.
    PathChoice Choose(const DriveState& drive, const Settings& settings, float travelled, float previous);

    // The vehicle's world angle (degrees, atan2 around the axis) and that of a choice made from `drive`.
    static float AngleOf(const DriveState& drive);
    static float WorldAngle(const DriveState& drive, float offsetDegrees);

    int castsLastChoice() const { return casts_; }

private:
    void Refresh(int path, const DriveState& drive, const Settings& settings);
    float Value(int path, bool edges) const;
    bool Reachable(int path, const DriveState& drive, const Settings& settings) const;
    int Best(const DriveState& drive, const Settings& settings, float previous, bool edges, float& score) const;
    float Offset(int path, const DriveState& drive) const;
    Engine::Vector3 Origin(int path, const DriveState& drive) const;

    std::array<float, kMaxCandidates> clear_{};
    std::array<bool, kMaxCandidates> hit_{};        // an obstacle was seen (else: free to the look-ahead)
    std::array<int64_t, kMaxCandidates> castAt_{};  // choice number of the last cast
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
