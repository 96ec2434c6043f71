#pragma once

#include "platform/physics/Collider.h"

namespace Engine {

// A box of `size` around `center`, both in the object's local space: it turns and scales with the
// object.
class BoxCollider : public Collider {
public:
    Vector3 center;
    Vector3 size = Vector3::one();

    BoxCollider() = default;
    explicit BoxCollider(Vector3 boxSize, Vector3 boxCenter = Vector3::zero()) : center(boxCenter), size(boxSize) {}

protected:
    std::unique_ptr<btCollisionShape> CreateShape() override;
    Placement ComputePlacement() const override;
    Settings OwnSettings() const override { return {center, size}; }
    void Resize(btCollisionShape& shape, Vector3 halfExtents) const override;
    bool Sweep(SphereSweep& sweep) const override;

    ENGINE_FIELDS(BoxCollider, Collider, center, size);
};

}  // namespace Engine
