#pragma once

#include "platform/physics/Collider.h"

namespace Engine {

// A sphere of `radius` around `center` in the object's local space. It stays round under uneven
// scale: the radius grows with the largest scale axis, as on the phone engine.
class SphereCollider : public Collider {
public:
    Vector3 center;
    float radius = 0.5f;

    SphereCollider() = default;
    explicit SphereCollider(float sphereRadius, Vector3 sphereCenter = Vector3::zero())
        : center(sphereCenter), radius(sphereRadius) {}

protected:
    std::unique_ptr<btCollisionShape> CreateShape() override;
    Placement ComputePlacement() const override;
    Settings OwnSettings() const override { return {center, Vector3(radius, 0, 0)}; }
    void Resize(btCollisionShape& shape, Vector3 size) const override;
    bool Sweep(SphereSweep& sweep) const override;

    ENGINE_FIELDS(SphereCollider, Collider, center, radius);
};

}  // namespace Engine
