#pragma once

#include "platform/core/WorldSystem.h"
#include "platform/math/Vector3.h"
#include "platform/physics/QueryTriggerInteraction.h"
#include "platform/physics/RaycastHit.h"

#include <cstdint>
#include <memory>
#include <vector>

class btBroadphaseInterface;
class btCollisionConfiguration;
class btCollisionDispatcher;
class btCollisionWorld;
class btOverlappingPairCache;

namespace Engine {

class Collider;
class World;

// A world's physics: Bullet's collision world holding the enabled colliders, for queries only (no
// simulation). Sphere casts take the colliders near their path from Bullet's tree of boxes and meet
// each shape exactly (SphereSweep). Collider placements follow their transforms before every fixed
// step and every query; while no transform of the world has moved since the last sync, only the
// colliders' own settings are compared.
class PhysicsWorld : public WorldSystem {
public:
    explicit PhysicsWorld(World& owner);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void BeforeFixedStep() override { SyncTransforms(); }
    void SyncTransforms();

    // The nearest collider on `layerMask` that the sphere (or ray) meets within `maxDistance` along
    // `direction`. Colliders that already touch the sphere or contain the ray's origin at the start
    // are not hits. Mesh colliders are hit from either side.
    bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                    QueryTriggerInteraction triggers);
    bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                 QueryTriggerInteraction triggers);

    // What QueryTriggerInteraction::UseGlobal means in this world.
    bool queriesHitTriggers = true;

    int colliderCount() const { return static_cast<int>(colliders_.size()); }
    btCollisionWorld& collisionWorld() { return *world_; }

private:
    friend class Collider;

    void Add(Collider* collider);
    void Remove(Collider* collider);
    // How far a query from `origin` has to go at most to reach every collider.
    float Reach(Vector3 origin, float radius) const;

    std::unique_ptr<btCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btOverlappingPairCache> pairs_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btCollisionWorld> world_;
    std::vector<Collider*> colliders_;
    World& owner_;
    uint64_t syncedChanges_ = UINT64_MAX;  // the world's transform changes at the last sync
};

}  // namespace Engine
