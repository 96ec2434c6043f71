/*
 * Finds how far a moving sphere travels before it first touches a triangle, sphere or box. Each
 * shape test solves for a contact time and passes it to Meet, which accepts only times shorter
 * than the current distance, so the nearest contact remains whatever the order of the tests.
 * Triangles are split into face, edges and corners. Boxes are swept in their own frame through
 * InFrame, as twelve triangles, and Take carries the result back.
 */
#include "platform/physics/SphereSweep.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace Engine {
namespace {

// The point of triangle abc nearest to p, by the region of the triangle that p lies over.
Vector3 NearestOnTriangle(Vector3 p, Vector3 a, Vector3 b, Vector3 c) {
    const Vector3 ab = b - a, ac = c - a, ap = p - a;
    const float d1 = Vector3::Dot(ab, ap), d2 = Vector3::Dot(ac, ap);
    if (d1 <= 0 && d2 <= 0) return a;
    const Vector3 bp = p - b;
    const float d3 = Vector3::Dot(ab, bp), d4 = Vector3::Dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return b;
    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    const Vector3 cp = p - c;
    const float d5 = Vector3::Dot(ab, cp), d6 = Vector3::Dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return c;
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0 && d4 - d3 >= 0 && d5 - d6 >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    // Over the face itself: va, vb and vc are proportional to the weights of a, b and c, and
    // dividing by their sum makes the weights total one.
    const float denom = 1 / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

// The corners of a box around the origin, and its faces as two triangles each.
constexpr std::array<std::array<int, 3>, 12> kBoxTriangles{{
    {0, 1, 3}, {0, 3, 2}, {4, 6, 7}, {4, 7, 5},  // x = -h, x = +h
    {0, 4, 5}, {0, 5, 1}, {2, 3, 7}, {2, 7, 6},  // y = -h, y = +h
    {0, 2, 6}, {0, 6, 4}, {1, 5, 7}, {1, 7, 3},  // z = -h, z = +h
}};

// Bits 4, 2 and 1 of the index choose the positive side in x, y and z: corner 5 is (h.x, -h.y,
// h.z).
Vector3 BoxCorner(int i, Vector3 h) {
    return {(i & 4) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 1) ? h.z : -h.z};
}

}  // namespace

SphereSweep::SphereSweep(Vector3 origin, Vector3 direction, float radius, float length)
    : origin_(origin), direction_(direction), radius_(radius), distance_(length) {}

bool SphereSweep::Meet(float t, Vector3 p) {
    // Written as a negation so that a NaN time is refused too. On a tie the earlier contact stays.
    if (!(t >= 0 && t < distance_)) return false;
    distance_ = t;
    point_ = p;
    normal_ = (origin_ + direction_ * t - p).normalized();
    hit_ = true;
    return true;
}

bool SphereSweep::Triangle(Vector3 a, Vector3 b, Vector3 c) {
    if ((NearestOnTriangle(origin_, a, b, c) - origin_).sqrMagnitude() <= radius_ * radius_) return false;
    // The corners and edges only matter where the face does not come first, but testing them all
    // is cheaper than working out which.
    bool met = Face(a, b, c);
    met |= Edge(a, b);
    met |= Edge(b, c);
    met |= Edge(c, a);
    met |= Corner(a);
    met |= Corner(b);
    met |= Corner(c);
    return met;
}

bool SphereSweep::Face(Vector3 a, Vector3 b, Vector3 c) {
    const Vector3 n = Vector3::Cross(b - a, c - a);
    const float area = n.magnitude();
    if (!(area > 0)) return false;
    Vector3 facing = n / area;
    float gap = Vector3::Dot(origin_ - a, facing);
    if (gap < 0) {
        facing = -facing;
        gap = -gap;
    }
    const float approach = -Vector3::Dot(direction_, facing);
    // With the centre within a radius of the plane but the triangle untouched, contact can only
    // come at an edge or corner.
    if (approach <= 0 || gap <= radius_) return false;
    // A gap of 2 with radius 0.5, approached head-on, gives 1.5; a slanted path has a smaller
    // approach and travels further.
    const float t = (gap - radius_) / approach;
    if (!(t < distance_)) return false;
    const Vector3 p = origin_ + direction_ * t - facing * radius_;
    // Inside when p is on the inner side of all three edges.
    if (Vector3::Dot(Vector3::Cross(b - a, p - a), n) < 0 || Vector3::Dot(Vector3::Cross(c - b, p - b), n) < 0 ||
        Vector3::Dot(Vector3::Cross(a - c, p - c), n) < 0)
        return false;
    return Meet(t, p);
}

bool SphereSweep::Edge(Vector3 a, Vector3 b) {
    const Vector3 e = b - a;
    const float ee = Vector3::Dot(e, e);
    if (!(ee > 0)) return false;
    // Where the centre's path comes within the radius of the edge's line, across it.
    const Vector3 m = origin_ - a;
    const Vector3 dAcross = direction_ - e * (Vector3::Dot(direction_, e) / ee);
    const Vector3 mAcross = m - e * (Vector3::Dot(m, e) / ee);
    const float qa = Vector3::Dot(dAcross, dAcross);
    if (qa < 1e-10f) return false;  // along the edge: its corners are met first
    const float qb = Vector3::Dot(mAcross, dAcross);
    const float qc = Vector3::Dot(mAcross, mAcross) - radius_ * radius_;
    const float disc = qb * qb - qa * qc;
    // Starting within the radius of the endless line but clear of the segment, the sphere can only
    // reach it at an end, which Corner handles.
    if (qc <= 0 || disc < 0) return false;
    const float t = (-qb - std::sqrt(disc)) / qa;
    if (!(t >= 0 && t < distance_)) return false;
    const float s = Vector3::Dot(m + direction_ * t, e) / ee;
    if (s < 0 || s > 1) return false;
    return Meet(t, a + e * s);
}

bool SphereSweep::Corner(Vector3 v) {
    const Vector3 m = origin_ - v;
    const float b = Vector3::Dot(m, direction_);
    const float c = Vector3::Dot(m, m) - radius_ * radius_;
    const float disc = b * b - c;
    // With b >= 0 the sphere is not getting closer. A corner 3 straight ahead with radius 1 gives
    // b = -3, c = 8, disc = 1 and a distance of 2.
    if (c <= 0 || b >= 0 || disc < 0) return false;
    return Meet(-b - std::sqrt(disc), v);
}

bool SphereSweep::Sphere(Vector3 center, float radius) {
    const float reach = radius_ + radius;
    const Vector3 m = origin_ - center;
    const float b = Vector3::Dot(m, direction_);
    const float c = Vector3::Dot(m, m) - reach * reach;
    const float disc = b * b - c;
    if (c <= 0 || b >= 0 || disc < 0) return false;
    const float t = -b - std::sqrt(disc);
    const Vector3 toCentre = origin_ + direction_ * t - center;
    // Scaling from the summed radii down to the target's own puts the point on its surface: with a
    // moving radius of 0.5 and a target of 1.5, three quarters of the way to the moving centre.
    return Meet(t, center + toCentre * (radius / reach));
}

bool SphereSweep::Box(Vector3 center, Quaternion rotation, Vector3 halfExtents) {
    SphereSweep local = InFrame(center, rotation);
    const Vector3 h = halfExtents;
    const Vector3 o = local.origin_;
    // Clamping leaves a centre inside the box unchanged, so the distance is zero and the box is
    // passed over. Triangle alone would not do this, as it meets faces from within too.
    const Vector3 nearest(std::clamp(o.x, -h.x, h.x), std::clamp(o.y, -h.y, h.y), std::clamp(o.z, -h.z, h.z));
    if ((nearest - o).sqrMagnitude() <= radius_ * radius_) return false;
    const std::array<float, 3> from{o.x, o.y, o.z}, along{local.direction_.x, local.direction_.y, local.direction_.z},
        half{h.x, h.y, h.z};
    // First the box grown by the radius on every side, which holds everything the sphere can touch.
    float enter = 0, leave = distance_;
    for (int axis = 0; axis < 3; ++axis) {
        const float grown = half[axis] + radius_;
        // Parallel to this pair of sides, the path either stays between them throughout or misses,
        // and there is nothing to divide by.
        if (along[axis] == 0) {
            if (std::abs(from[axis]) > grown) return false;
            continue;
        }
        float t0 = (-grown - from[axis]) / along[axis], t1 = (grown - from[axis]) / along[axis];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return false;
    }
    for (const auto& [i, j, k] : kBoxTriangles) local.Triangle(BoxCorner(i, h), BoxCorner(j, h), BoxCorner(k, h));
    return Take(local, center, rotation);
}

SphereSweep SphereSweep::InFrame(Vector3 position, Quaternion rotation) const {
    const Quaternion inverse = Quaternion::Inverse(rotation);
    // The position is taken off before turning back; the direction is only turned. Without
    // scaling, radius and distances hold in both frames, and starting from the current distance
    // lets only nearer contacts count.
    return {inverse * (origin_ - position), inverse * direction_, radius_, distance_};
}

bool SphereSweep::Take(const SphereSweep& inFrame, Vector3 position, Quaternion rotation) {
    if (!inFrame.hit_ || !(inFrame.distance_ < distance_)) return false;
    distance_ = inFrame.distance_;
    point_ = position + rotation * inFrame.point_;
    normal_ = rotation * inFrame.normal_;
    hit_ = true;
    return true;
}

}  // namespace Engine
