#include "platform/physics/MeshCollider.h"

#include "platform/core/Transform.h"
#include "platform/physics/BakedMesh.h"
#include "platform/render/Mesh.h"

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <btBulletCollisionCommon.h>

#include <cmath>

namespace Engine {
namespace {

// Bullet divides by the scale; a flattened axis keeps a sliver of thickness instead.
float NonZero(float s) {
    constexpr float kMin = 1e-6f;
    return std::abs(s) >= kMin ? s : (s < 0 ? -kMin : kMin);
}

}  // namespace

MeshCollider::MeshCollider(std::shared_ptr<const Mesh> mesh)
    : sharedMesh_(std::move(mesh)), baked_(sharedMesh_ ? BakedMesh::Bake(*sharedMesh_) : nullptr) {}

// The scaled shape refers to the baked tree, so it goes first.
MeshCollider::~MeshCollider() { ReleaseShape(); }

void MeshCollider::SetSharedMesh(std::shared_ptr<const Mesh> mesh) {
    ReleaseShape();  // before the baked mesh it refers to is let go
    sharedMesh_ = std::move(mesh);
    baked_ = sharedMesh_ ? BakedMesh::Bake(*sharedMesh_) : nullptr;
    if (isActiveAndEnabled()) OnEnable();
}

std::unique_ptr<btCollisionShape> MeshCollider::CreateShape() {
    if (!baked_) return nullptr;
    return std::make_unique<btScaledBvhTriangleMeshShape>(baked_->tree(), btVector3(1, 1, 1));
}

Collider::Placement MeshCollider::ComputePlacement() const {
    const Transform* t = transform();
    const Vector3 s = t->lossyScale();
    return {t->position(), t->rotation(), Vector3(NonZero(s.x), NonZero(s.y), NonZero(s.z))};
}

void MeshCollider::Resize(btCollisionShape& shape, Vector3 scale) const {
    static_cast<btScaledBvhTriangleMeshShape&>(shape).setLocalScaling(btVector3(scale.x, scale.y, scale.z));
}

}  // namespace Engine
