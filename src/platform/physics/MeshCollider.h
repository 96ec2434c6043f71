#pragma once

#include "platform/physics/Collider.h"

#include <memory>

namespace Engine {

class BakedMesh;
class Mesh;

// A triangle mesh, hit from either side, placed, turned and scaled with the object. The mesh is
// baked when it is given, as a phone engine does: later edits of the Mesh reach the collider only by
// giving it again. Copies share the baked mesh and keep collision objects of their own.
class MeshCollider : public Collider {
public:
    MeshCollider() = default;
    explicit MeshCollider(std::shared_ptr<const Mesh> mesh);
    ~MeshCollider() override;

    const std::shared_ptr<const Mesh>& sharedMesh() const { return sharedMesh_; }
    // Takes effect at once. A mesh with bad triangles is logged and leaves the collider without shape.
    void SetSharedMesh(std::shared_ptr<const Mesh> mesh);

protected:
    std::unique_ptr<btCollisionShape> CreateShape() override;
    Placement ComputePlacement() const override;
    void Resize(btCollisionShape& shape, Vector3 scale) const override;
    bool Sweep(SphereSweep& sweep) const override;

private:
    std::shared_ptr<const Mesh> sharedMesh_;
    std::shared_ptr<const BakedMesh> baked_;

    ENGINE_FIELDS(MeshCollider, Collider, sharedMesh_, baked_);
};

}  // namespace Engine
