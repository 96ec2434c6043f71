#include "platform/physics/BoxCollider.h"

#include "platform/core/Transform.h"
#include "platform/physics/SphereSweep.h"

#include <btBulletCollisionCommon.h>

#include <cmath>

namespace Engine {
namespace {

constexpr btScalar kBoxMargin = 0.001f;

}  // namespace

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape() {
    return std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f));
}

Collider::Placement BoxCollider::ComputePlacement() const {
    const Transform* t = transform();
    const Vector3 scaled = Vector3::Scale(size, t->lossyScale());
    return {t->TransformPoint(center), t->rotation(),
            Vector3(std::abs(scaled.x), std::abs(scaled.y), std::abs(scaled.z)) * 0.5f};
}

void BoxCollider::Resize(btCollisionShape& shape, Vector3 halfExtents) const {
    auto& box = static_cast<btBoxShape&>(shape);
    const btVector3 h(halfExtents.x, halfExtents.y, halfExtents.z);
    // Bullet rounds a box's edges by its collision margin (0.04 by default), which makes casts that
    // meet an edge travel a few hundredths too far; a thin margin keeps them within a thousandth.
    box.setMargin(kBoxMargin);
    box.setSafeMargin(h);
    const btScalar m = box.getMargin();
    box.setImplicitShapeDimensions(h - btVector3(m, m, m));
}

bool BoxCollider::Sweep(SphereSweep& sweep) const {
    return sweep.Box(placement().position, placement().rotation, placement().size);
}

}  // namespace Engine
