/*
 * Gives the hit collider's transform, or null without a collider.
 */
#include "platform/physics/RaycastHit.h"

#include "platform/physics/Collider.h"

namespace Engine {

Transform* RaycastHit::transform() const { return collider ? collider->transform() : nullptr; }

}  // namespace Engine
