#include "platform/physics/MeshCollider.h"

#include "platform/core/Transform.h"
#include "platform/physics/BakedMesh.h"
#include "platform/physics/SphereSweep.h"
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

// Meets the triangles that Bullet's tree finds near the sweep, scaled as the object is.
class ScaledTriangles : public btTriangleCallback {
public:
    ScaledTriangles(SphereSweep& sweep, Vector3 scale) : sweep_(sweep), scale_(scale) {}

    void processTriangle(btVector3* t, int, int) override {
        const auto scaled = [&](const btVector3& v) { return Vector3(v.x() * scale_.x, v.y() * scale_.y, v.z() * scale_.z); };
        sweep_.Triangle(scaled(t[0]), scaled(t[1]), scaled(t[2]));
    }

private:
    SphereSweep& sweep_;
    Vector3 scale_;
};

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

bool MeshCollider::Sweep(SphereSweep& sweep) const {
    const Placement& p = placement();
    SphereSweep local = sweep.InFrame(p.position, p.rotation);
    // The tree holds the unscaled mesh: the sweep's path and the sphere's box go there unscaled.
    const Vector3 s = p.size;
    const Vector3 from = local.origin(), to = from + local.direction() * local.distance();
    const float r = local.radius();
    const btVector3 extent(r / std::abs(s.x), r / std::abs(s.y), r / std::abs(s.z));
    ScaledTriangles triangles(local, s);
    baked_->tree()->performConvexcast(&triangles, btVector3(from.x / s.x, from.y / s.y, from.z / s.z),
                                      btVector3(to.x / s.x, to.y / s.y, to.z / s.z), -extent, extent);
    return sweep.Take(local, p.position, p.rotation);
}

}  // namespace Engine
