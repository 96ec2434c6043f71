/*
 * Keeps a Bullet sphere fitted to the object's transform. ComputePlacement works out the world
 * centre and radius and packs the radius into the x of the size, where Resize and Sweep read it.
 */
#include "platform/physics/SphereCollider.h"

#include "platform/core/Transform.h"
#include "platform/physics/SphereSweep.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

namespace Engine {

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape() { return std::make_unique<btSphereShape>(0.5f); }

Collider::Placement SphereCollider::ComputePlacement() const {
    const Transform* t = transform();
    const Vector3 s = t->lossyScale();
    // Scale (1, -3, 2) with radius 0.5 gives 1.5; the absolute values keep mirrored objects
    // positive.
    const float scale = std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
    return {t->TransformPoint(center), t->rotation(), Vector3(std::abs(radius) * scale, 0, 0)};
}

void SphereCollider::Resize(btCollisionShape& shape, Vector3 size) const {
    static_cast<btSphereShape&>(shape).setUnscaledRadius(size.x);
}

bool SphereCollider::Sweep(SphereSweep& sweep) const {
    return sweep.Sphere(placement().position, placement().size.x);
}

}  // namespace Engine
