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
// colliders' own settings are compared. Newly enabled colliders join Bullet's tree a few per fixed
// step (a block woken far ahead brings dozens at once); a query first places those still waiting
// that its path could meet, so every query meets every enabled collider.
class PhysicsWorld : public WorldSystem {
public:
    static constexpr int kPlacementsPerStep = 16;

    explicit PhysicsWorld(World& owner);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void BeforeFixedStep() override { SyncTransforms(kPlacementsPerStep); }
    // Brings the colliders in line with their transforms; at most `placements` of those waiting join
    // Bullet's tree.
    void SyncTransforms(int placements = 0);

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
    // Enabled colliders not yet in Bullet's tree.
    int waitingCount() const { return static_cast<int>(waiting_.size()); }
    btCollisionWorld& collisionWorld() { return *world_; }

private:
    friend class Collider;

    void Add(Collider* collider);
    void Remove(Collider* collider);
    // How far a query from `origin` has to go at most to reach every collider.
    float Reach(Vector3 origin, float radius) const;
    // Places the waiting colliders that a query from `from` to `to` with `radius` could meet.
    void PlaceWaitingAlong(Vector3 from, Vector3 to, float radius);

    std::unique_ptr<btCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btOverlappingPairCache> pairs_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btCollisionWorld> world_;
    std::vector<Collider*> colliders_;
    std::vector<Collider*> waiting_;  // enabled but not in Bullet's tree, as of the last sync
    Vector3 waitingLo_, waitingHi_;  // around their boxes
    World& owner_;
    uint64_t syncedChanges_ = UINT64_MAX;  // the world's transform changes at the last sync
};

}  // namespace Engine
