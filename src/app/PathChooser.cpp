#include "app/PathChooser.h"

#include "platform/math/Mathf.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"

#include <algorithm>
#include <cmath>

namespace Headless {
namespace {

// Cost of turning, in distance units per degree: of two nearly equally clear paths the nearer wins.
// Kept small, since putting off a turn to a clearer path is only safe while the look-ahead leaves
// time for it.
constexpr float kTurnCost = 0.05f;
// Advantage of the previous choice and of a path with a track object on it, in distance units.
constexpr float kKeepBonus = 2;
constexpr float kCollectBonus = 6;
constexpr int kCollectChecks = 5;

int Wrap(int i, int n) { return ((i % n) + n) % n; }

float Signed180(float degrees) { return Engine::Mathf::Repeat(degrees + 180.0f, 360.0f) - 180.0f; }

float Planar(Engine::Vector3 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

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

void PathChooser::Refresh(int path, const DriveState& drive, const Settings& settings) {
    if (castAt_[path] == choice_) return;
    castAt_[path] = choice_;
    ++casts_;
    Engine::RaycastHit hit;
    hit_[path] = Engine::Physics::SphereCast(Origin(path, drive), drive.radius, Engine::Vector3::forward(), hit,
                                             settings.lookAhead, settings.obstacleMask);
    clear_[path] = hit_[path] ? hit.distance : settings.lookAhead;
}

float PathChooser::Value(int path, bool edges) const {
    const float v = clear_[path];
    return edges ? std::min({v, clear_[Wrap(path - 1, count_)], clear_[Wrap(path + 1, count_)]}) : v;
}

bool PathChooser::Reachable(int path, const DriveState& drive, const Settings& settings) const {
    const float target = Offset(path, drive);
    // Within half a path of the vehicle: it is on it already.
    if (std::abs(target) <= step_ * 0.5f) return true;
    if (drive.steerRate <= 0) return false;
    const int dir = (target > 0) == drive.inside ? 1 : -1;  // path index direction of the turn
    const float here = AngleOf(drive) / step_;
    int p = dir > 0 ? static_cast<int>(std::floor(here)) + 1 : static_cast<int>(std::ceil(here)) - 1;
    for (;; p += dir) {
        const int i = Wrap(p, count_);
        const float crossed = std::abs(Offset(i, drive));
        const float t = settings.latency + crossed / drive.steerRate;
        if (clear_[i] <= drive.speed * t + settings.margin) return false;
        if (i == path) return true;
    }
}

int PathChooser::Best(const DriveState& drive, const Settings& settings, float previous, bool edges,
                      float& score) const {
    int best = -1;
    for (int i = 0; i < count_; ++i) {
        if (!Reachable(i, drive, settings)) continue;
        float s = Value(i, edges) - kTurnCost * std::abs(Offset(i, drive));
        if (!std::isnan(previous) && std::abs(Signed180(static_cast<float>(i) * step_ - previous)) <= step_ * 0.5f)
            s += kKeepBonus;
        if (best < 0 || s > score) {
            best = i;
            score = s;
        }
    }
    return best;
}

PathChoice PathChooser::Choose(const DriveState& drive, const Settings& settings, float travelled, float previous) {
    ++choice_;
    casts_ = 0;
    const int n = std::clamp(settings.candidates, 3, kMaxCandidates);
    const float fromAxis = Planar(drive.vehicle - drive.axis);
    // Another grid or another side of the tube: nothing seen before applies.
    if (!seen_ || n != count_ || drive.inside != inside_ || std::abs(fromAxis - distanceFromAxis_) > 0.01f) {
        seen_ = true;
        count_ = n;
        step_ = 360.0f / static_cast<float>(n);
        inside_ = drive.inside;
        distanceFromAxis_ = fromAxis;
        for (int i = 0; i < n; ++i) Refresh(i, drive, settings);
    } else {
        for (int i = 0; i < n; ++i) clear_[i] = hit_[i] ? std::min(clear_[i] - travelled, settings.lookAhead) : settings.lookAhead;
    }

    const int here = Wrap(static_cast<int>(std::lround(AngleOf(drive) / step_)), n);
    for (int k = -settings.nearPaths; k <= settings.nearPaths; ++k) Refresh(Wrap(here + k, n), drive, settings);
    if (!std::isnan(previous)) {
        const int last = Wrap(static_cast<int>(std::lround(previous / step_)), n);
        for (int k = -1; k <= 1; ++k) Refresh(Wrap(last + k, n), drive, settings);
    }
    for (int k = 0; k < std::min(settings.refreshPerFrame, n); ++k) {
        Refresh(cursor_, drive, settings);
        cursor_ = (cursor_ + 1) % n;
    }

    bool edges = settings.keepClearOfEdges;
    float score = 0;
    int best = Best(drive, settings, previous, edges, score);
    if (edges && best >= 0 && Value(best, true) < settings.lookAhead) {
        // A narrow gap is still better than a wall.
        float rawScore = 0;
        const int raw = Best(drive, settings, previous, false, rawScore);
        if (raw >= 0 && Value(raw, false) > Value(best, true) + settings.margin) {
            best = raw;
            score = rawScore;
            edges = false;
        }
    }
    if (best < 0) best = here;
    const PathChoice choice{Offset(best, drive), Value(best, edges), false};
    if (settings.collectableMask == 0) return choice;

    // Of the paths nearly as good as the best, the nearest few to it are checked for a track object
    // before the next obstacle.
    int checks = 0;
    for (int k = 0; k <= n / 2 && checks < kCollectChecks; ++k) {
        for (const int dir : {1, -1}) {
            const int i = Wrap(best + dir * k, n);
            if ((dir < 0 && (k == 0 || i == Wrap(best + k, n))) || checks >= kCollectChecks) continue;
            const float v = Value(i, edges);
            const float offset = Offset(i, drive);
            if (v - kTurnCost * std::abs(offset) + kCollectBonus < score || !Reachable(i, drive, settings)) continue;
            ++checks;
            ++casts_;
            Engine::RaycastHit hit;
            if (Engine::Physics::SphereCast(Origin(i, drive), drive.radius, Engine::Vector3::forward(), hit, v,
                                            settings.collectableMask))
                return {offset, v, true};
        }
    }
    return choice;
}

}  // namespace Headless
