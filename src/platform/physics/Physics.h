#pragma once

#include "platform/math/Vector3.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/QueryTriggerInteraction.h"
#include "platform/physics/RaycastHit.h"

#include <limits>

namespace Engine {

// Physics queries on the current world's colliders (see PhysicsWorld).
class Physics {
public:
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // The nearest collider that a sphere of `radius` moved from `origin` along `direction` meets.
    static bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                           float maxDistance = Infinity, int layerMask = LayerMask::DefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The nearest collider on the ray from `origin` along `direction`.
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = Infinity,
                        int layerMask = LayerMask::DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Whether queries hit triggers unless they say otherwise; true by default, per world.
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);
};

}  // namespace Engine
