#pragma once

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace Engine {

// A sphere moving along a straight line and the first surface it meets, worked out exactly: against a
// triangle, the earliest of the times it touches the face, an edge or a corner. A shape that the sphere
// already touches at the start is passed over (for a mesh, triangle by triangle), as casts want.
class SphereSweep {
public:
    // `direction` of length 1; nothing beyond `length` is met.
    SphereSweep(Vector3 origin, Vector3 direction, float radius, float length);

    // Each answers whether the shape is met nearer than anything before.
    bool Triangle(Vector3 a, Vector3 b, Vector3 c);  // from either side
    bool Sphere(Vector3 center, float radius);
    bool Box(Vector3 center, Quaternion rotation, Vector3 halfExtents);

    // The same sweep seen from a frame placed at `position`, turned by `rotation`: shapes given in
    // that frame's coordinates. Take brings back what it met.
    SphereSweep InFrame(Vector3 position, Quaternion rotation) const;
    bool Take(const SphereSweep& inFrame, Vector3 position, Quaternion rotation);

    Vector3 origin() const { return origin_; }
    Vector3 direction() const { return direction_; }
    float radius() const { return radius_; }

    bool hit() const { return hit_; }
    float distance() const { return distance_; }  // travelled to the nearest contact; the length while none
    Vector3 point() const { return point_; }      // the contact, on the surface
    Vector3 normal() const { return normal_; }    // of the surface there, facing the sphere

private:
    // Takes a contact at `t` with the surface point `p` if it is the nearest so far.
    bool Meet(float t, Vector3 p);
    bool Face(Vector3 a, Vector3 b, Vector3 c);
    bool Edge(Vector3 a, Vector3 b);
    bool Corner(Vector3 v);

    Vector3 origin_;
    Vector3 direction_;
    float radius_;
    float distance_;
    bool hit_ = false;
    Vector3 point_;
    Vector3 normal_;
};

}  // namespace Engine
