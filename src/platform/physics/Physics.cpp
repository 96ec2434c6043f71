/*
 * Static entry points that forward each query or setting to the PhysicsWorld of whichever world is
 * current at the call, keeping no state here.
 */
#include "platform/physics/Physics.h"

#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"

namespace Engine {

// `hit` is written only when the answer is true. A radius of 0 is cast as a ray.
bool Physics::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance,
                         int layerMask, QueryTriggerInteraction triggers) {
    return World::Current().Get<PhysicsWorld>().SphereCast(origin, radius, direction, hit, maxDistance, layerMask,
                                                           triggers);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    return World::Current().Get<PhysicsWorld>().Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::queriesHitTriggers() { return World::Current().Get<PhysicsWorld>().queriesHitTriggers; }

// Affects only the current world, and there only queries passing UseGlobal.
void Physics::SetQueriesHitTriggers(bool hit) { World::Current().Get<PhysicsWorld>().queriesHitTriggers = hit; }

}  // namespace Engine
