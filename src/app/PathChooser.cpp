#include "app/PathChooser.h"

#include "platform/math/Mathf.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace Headless {
namespace {

// A second cast starts this far past the first obstacle's face, inside it, so that it passes over
// it and over whatever else starts there (neighbouring boxes of one ring): all of that lies within
// the stretch the face blocks anyway.
constexpr float kPastFace = 1;
// How far the paths next to the vehicle are looked along every frame, at least.
constexpr float kNearReach = 30;
constexpr float kNearSeconds = 0.6f;
// Faces this far behind the vehicle are forgotten.
constexpr float kBehind = 5;
// Share of the way to the centre of the vehicle's path closed per slice.
constexpr float kCentring = 0.4f;

int Wrap(int i, int n) {
    const int r = i % n;
    return r < 0 ? r + n : r;
}

float Signed180(float degrees) { return Engine::Mathf::Repeat(degrees + 180.0f, 360.0f) - 180.0f; }

float Planar(Engine::Vector3 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// The first slice at most `slices` + 1 whose distance is at least (`strict`: beyond) `bound`. The
// distances grow with the slice, so a division finds it to within a slice and the comparison the plan
// would make settles it.
int FirstSlice(float bound, float slice, int slices, bool strict) {
    const auto reaches = [&](int s) {
        const float z = static_cast<float>(s) * slice;
        return strict ? z > bound : z >= bound;
    };
    float guess = bound / slice;
    if (!(guess > 0)) guess = 0;  // NaN too: then no slice reaches it
    int s = guess > static_cast<float>(slices + 1) ? slices + 1 : static_cast<int>(guess);
    while (s > 0 && reaches(s - 1)) --s;
    while (s <= slices && !reaches(s)) ++s;
    return s;
}

// A way's worth as one number that orders ways as the plan ranks them: the one that lasts longest;
// of those, the one with the fewest sideways moves; of those, the one that moves soonest (the least
// sum of the slices its moves happen in), leaving the most time in hand. 32 bits hold it, so that the
// plan's rows are worked out four paths at a time.
constexpr int kDepthShift = 23;
constexpr int32_t kDepthUnit = int32_t{1} << kDepthShift;
constexpr int32_t kMoveUnit = int32_t{1} << 14;
// At most one move per slice, in slices below kMaxSlices; depths from -1 to kMaxSlices.
static_assert(PathChooser::kMaxSlices * (PathChooser::kMaxSlices - 1) / 2 < kMoveUnit);
static_assert(int64_t{PathChooser::kMaxSlices + 1} * kMoveUnit < kDepthUnit);
static_assert(int64_t{PathChooser::kMaxSlices + 2} * kDepthUnit < INT32_MAX);

constexpr int32_t Worth(int depth, int moves, int lateness) {
    return depth * kDepthUnit - moves * kMoveUnit - lateness;
}

// The depth of a worth: the moves and lateness take away less than one depth unit.
constexpr int32_t DepthOf(int32_t worth) { return (worth + kDepthUnit - 1) >> kDepthShift; }

// The larger of two numbers less than 2^31 apart, by arithmetic only: the base x86-64 set has no
// vector maximum of 32-bit numbers, and this lets the compiler work out four paths at a time.
constexpr int32_t Larger(int32_t a, int32_t b) {
    const int32_t d = a - b;
    return a - (d & (d >> 31));
}

}  // namespace

float PathChooser::AngleOf(const DriveState& drive) {
    const Engine::Vector3 d = drive.vehicle - drive.axis;
    return std::atan2(d.y, d.x) * Engine::Mathf::Rad2Deg;
}

float PathChooser::WorldAngle(const DriveState& drive, float offsetDegrees) {
    return AngleOf(drive) + (drive.inside ? offsetDegrees : -offsetDegrees);
}

float PathChooser::Offset(int path, const DriveState& drive) const {
    const float d = Signed180(static_cast<float>(path) * step_ - AngleOf(drive));
    return drive.inside ? d : -d;
}

Engine::Vector3 PathChooser::Origin(int path, const DriveState& drive) const {
    const float a = static_cast<float>(path) * step_ * Engine::Mathf::Deg2Rad;
    // Where the vehicle's own cast starts, so both see the same obstacles.
    return {drive.axis.x + distanceFromAxis_ * std::cos(a), drive.axis.y + distanceFromAxis_ * std::sin(a),
            drive.vehicle.z - drive.radius};
}

void PathChooser::Refresh(int path, const DriveState& drive, const Settings& settings, float reach) {
    Path& p = paths_[path];
    if (p.castAt == choice_ && p.castReach >= reach) return;
    p.castAt = choice_;
    p.castReach = reach;
    const Path old = p;
    p.count = 0;
    const Engine::Vector3 from = Origin(path, drive);
    // Widened by the distance to the next path's half-way mark: the vehicle is rarely right on a path.
    const float radius = drive.radius + distanceFromAxis_ * std::sin(step_ * 0.5f * Engine::Mathf::Deg2Rad);
    float reached = 0;
    while (reached < reach) {
        if (p.count == kLayers) {
            p.seenToTheEnd = false;
            p.unknownFrom = p.faces[kLayers - 1];
            return;
        }
        ++casts_;
        Engine::RaycastHit hit;
        if (!Engine::Physics::SphereCast(from + Engine::Vector3{0, 0, reached}, radius, Engine::Vector3::forward(), hit,
                                         reach - reached, settings.obstacleMask))
            break;
        p.faces[p.count++] = reached + hit.distance;
        reached += hit.distance + kPastFace;
    }
    p.seenToTheEnd = true;
    if (reach >= settings.lookAhead) return;
    // A short look: beyond its reach, what the last full look saw still holds.
    if (!old.seenToTheEnd && old.unknownFrom < reach) {
        p.seenToTheEnd = false;
        p.unknownFrom = reach;
        return;
    }
    p.seenToTheEnd = old.seenToTheEnd;
    p.unknownFrom = old.unknownFrom;
    for (int k = 0; k < old.count; ++k) {
        if (old.faces[k] < reach) continue;
        if (p.count == kLayers) {
            p.seenToTheEnd = false;
            p.unknownFrom = p.faces[kLayers - 1];
            return;
        }
        p.faces[p.count++] = old.faces[k];
    }
}

void PathChooser::Age(float travelled, float lookAhead) {
    for (int i = 0; i < count_; ++i) {
        Path& p = paths_[i];
        p.unknownFrom -= travelled;
        int kept = 0;
        for (int k = 0; k < p.count; ++k) {
            const float face = p.faces[k] - travelled;
            if (face >= -kBehind && face < lookAhead) p.faces[kept++] = face;
        }
        p.count = kept;
    }
}

void PathChooser::MarkBlocked(int slices, float slice, float before, float after) {
    for (int s = 0; s <= slices; ++s) std::fill_n(blocked_[s].begin(), count_, false);
    const auto mark = [&](int path, int from, int to) {
        for (int s = from; s < to; ++s) blocked_[s][path] = true;
    };
    for (int i = 0; i < count_; ++i) {
        const Path& p = paths_[i];
        // Blocked where z >= unknownFrom - before, and where face - before <= z <= face + after.
        if (!p.seenToTheEnd) mark(i, FirstSlice(p.unknownFrom - before, slice, slices, false), slices + 1);
        for (int k = 0; k < p.count; ++k)
            mark(i, FirstSlice(p.faces[k] - before, slice, slices, false),
                 FirstSlice(p.faces[k] + after, slice, slices, true));
    }
}

int PathChooser::Plan(int here, int slices, bool edges, int preferDir) {
    const int n = count_;
    // Only the next slice's ways are needed to rank this slice's: two rows in turn, each with a copy
    // of its last path before the first and of its first after the last, so that the neighbours of a
    // path are the entries either side of it.
    std::array<int32_t, kMaxPaths + 2>* later = &worth_[0];
    std::array<int32_t, kMaxPaths + 2>* now = &worth_[1];
    std::array<int32_t, kMaxPaths> blocked{};  // all bits set where blocked
    const auto blockedRow = [&](int s) {
        const std::array<bool, kMaxPaths>& marks = blocked_[s];
        const auto at = [&](int i, int left, int right) {
            blocked[i] = -static_cast<int32_t>(marks[i] | (edges & (marks[left] | marks[right])));
        };
        at(0, n - 1, 1);
        for (int i = 1; i + 1 < n; ++i) at(i, i - 1, i + 1);
        at(n - 1, n - 2, 0);
    };
    for (int s = slices; s > 0; --s) {
        blockedRow(s);
        int32_t* row = now->data() + 1;
        const int32_t* next = later->data() + 1;
        const int32_t stop = Worth(s - 1, 0, 0);
        if (s == slices) {
            for (int i = 0; i < n; ++i) row[i] = blocked[i] ? stop : Worth(s, 0, 0);
        } else {
            const int32_t moved = Worth(0, 1, s);  // what one sideways move in this slice costs
            for (int i = 0; i < n; ++i) {
                // The worth alone does not depend on which of equal ways is taken: a maximum.
                int32_t best = Larger(next[i], Larger(next[i - 1], next[i + 1]) + moved);
                // A way lasts at least up to the slice it is in.
                best += Larger(s - DepthOf(best), 0) * kDepthUnit;
                row[i] = best ^ ((best ^ stop) & blocked[i]);
            }
        }
        row[-1] = row[n - 1];
        row[n] = row[0];
        std::swap(later, now);
    }

    // The vehicle's slice: only its own path's way, and the move it starts with, are wanted.
    blockedRow(0);
    firstMove_ = 0;
    if (blocked[here] != 0) return DepthOf(Worth(-1, 0, 0));
    const int32_t* next = later->data() + 1;
    // Straight on first, then towards the preferred side: the first of equals wins.
    const int preferred = Wrap(here + preferDir, n);
    const int other = Wrap(here - preferDir, n);
    const int32_t moved = Worth(0, 1, 0);
    int32_t best = next[here];
    if (next[preferred] + moved > best) {
        best = next[preferred] + moved;
        firstMove_ = preferDir;
    }
    if (next[other] + moved > best) {
        best = next[other] + moved;
        firstMove_ = -preferDir;
    }
    return std::max(DepthOf(best), 0);
}

PathChoice PathChooser::Choose(const DriveState& drive, const Settings& settings, float travelled, float previous) {
    ++choice_;
    casts_ = 0;
    const int n = std::clamp(settings.paths, 3, kMaxPaths);
    const float fromAxis = Planar(drive.vehicle - drive.axis);
    // Another grid or another side of the tube: nothing seen before applies.
    const bool fresh =
        !seen_ || n != count_ || drive.inside != inside_ || std::abs(fromAxis - distanceFromAxis_) > 0.01f;
    if (fresh) {
        seen_ = true;
        count_ = n;
        step_ = 360.0f / static_cast<float>(n);
        inside_ = drive.inside;
        distanceFromAxis_ = fromAxis;
        for (int i = 0; i < n; ++i) Refresh(i, drive, settings, settings.lookAhead);
    } else {
        Age(travelled, settings.lookAhead);
    }

    const int here = Wrap(static_cast<int>(std::lround(AngleOf(drive) / step_)), n);
    // Next to the vehicle a short look every frame, for what moves there; every path in turn in full.
    const float nearReach = std::min(settings.lookAhead, std::max(kNearReach, drive.speed * kNearSeconds));
    for (int k = -settings.nearPaths; k <= settings.nearPaths; ++k)
        Refresh(Wrap(here + k, n), drive, settings, nearReach);
    int preferDir = 1;  // in path numbers, which grow with the world angle
    if (!std::isnan(previous)) preferDir = Signed180(previous - AngleOf(drive)) >= 0 ? 1 : -1;
    for (int k = 0; k < std::min(settings.refreshPerFrame, n); ++k) {
        Refresh(cursor_, drive, settings, settings.lookAhead);
        cursor_ = (cursor_ + 1) % n;
    }

    const Path& ahead = paths_[here];
    const float free = ahead.count > 0 ? std::max(ahead.faces[0], 0.0f) : settings.lookAhead;
    if (drive.steerRate <= 0 || drive.speed <= 0) return {Offset(here, drive), free, 0};

    // One slice: the distance the track comes closer while the vehicle turns by one path.
    const float slice = std::max(step_ * drive.speed / (drive.steerRate * kPlannedTurnRate),
                                 settings.lookAhead / static_cast<float>(kMaxSlices));
    const int slices = std::max(1, static_cast<int>(settings.lookAhead / slice));
    // An obstacle's face blocks its path from `before` ahead of the vehicle to `after` behind it; half
    // a slice more on either side, since a vehicle moving sideways is half-way across between slices,
    // and before it the distance covered until the steering takes effect.
    const float before = settings.margin + 0.5f * slice + settings.latency * drive.speed;
    const float after = kPastFace + 0.5f * slice;

    MarkBlocked(slices, slice, before, after);
    int lasts = Plan(here, slices, settings.keepClearOfEdges, preferDir);
    // Only the plan's first move is used: kept, it needs no third plan to restore it.
    int sideways = firstMove_;
    // A narrow gap is still better than a wall. No way lasts beyond the last slice, so a second plan
    // cannot do better by more than a slice unless the first fell short by more.
    if (settings.keepClearOfEdges && lasts + 1 < slices) {
        const int raw = Plan(here, slices, false, preferDir);
        if (raw > lasts + 1) {
            lasts = raw;
            sideways = firstMove_;
        }
    }

    // Turn at full rate while the plan moves sideways, a little ahead of it, and ease towards the
    // centre of the vehicle's path while it does not.
    const int at = Wrap(here + sideways, n);
    const float sliceSeconds = slice / drive.speed;
    const float steer = static_cast<float>(drive.inside ? sideways : -sideways) +
                        kCentring * Offset(here, drive) / (drive.steerRate * sliceSeconds);
    const float clear = std::clamp(static_cast<float>(lasts) * slice, 0.0f, settings.lookAhead);
    return {Offset(at, drive), clear, std::clamp(steer, -1.0f, 1.0f)};
}

}  // namespace Headless
