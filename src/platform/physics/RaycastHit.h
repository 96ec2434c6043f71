#pragma once

#include "platform/math/Vector3.h"

namespace Engine {

class Collider;
class Transform;

// What a ray or sphere cast hit: the collider, the contact point and surface normal in world space,
// and how far the ray or sphere travelled to reach it.
struct RaycastHit {
    Collider* collider = nullptr;
    Vector3 point;
    Vector3 normal;
    float distance = 0;

    Transform* transform() const;
};

}  // namespace Engine
