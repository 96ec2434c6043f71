#include "platform/physics/PhysicsWorld.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/io/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/SphereSweep.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

btVector3 ToBullet(Vector3 v) { return {v.x, v.y, v.z}; }
Vector3 FromBullet(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

// Which colliders a query may hit, by layer and trigger setting.
struct QueryFilter {
    int layerMask;
    bool hitTriggers;

    bool Accepts(const btBroadphaseProxy* proxy) const {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const auto* collider = static_cast<const Collider*>(object->getUserPointer());
        if (collider->isTrigger && !hitTriggers) return false;
        const int layer = collider->gameObject()->layer;
        if (layer < 0 || layer >= LayerMask::LayerCount) return false;
        return (static_cast<unsigned>(layerMask) >> layer) & 1u;
    }
};

// A contact at fraction 0 is a shape the query starts in or touching: not a hit, as on the phone
// engine, but farther shapes (and farther triangles of the same mesh) still are.
constexpr bool IsStartOverlap(btScalar fraction) { return fraction <= btScalar(0); }

// The colliders whose boxes the sweeping sphere passes, from Bullet's tree of boxes, each met exactly.
class NearestSweep : public btBroadphaseRayCallback {
public:
    NearestSweep(QueryFilter filter, SphereSweep& sweep) : filter_(filter), sweep_(sweep) {
        const Vector3 d = sweep.direction();
        const float along[3] = {d.x, d.y, d.z};
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = along[i] == 0 ? BT_LARGE_FLOAT : 1 / along[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = sweep.distance();
    }

    bool process(const btBroadphaseProxy* proxy) override {
        if (!filter_.Accepts(proxy)) return true;
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        auto* collider = static_cast<Collider*>(object->getUserPointer());
        if (collider->Sweep(sweep_)) nearest = collider;
        return true;
    }

    Collider* nearest = nullptr;

private:
    QueryFilter filter_;
    SphereSweep& sweep_;
};

class ClosestRay : public btCollisionWorld::RayResultCallback {
public:
    explicit ClosestRay(QueryFilter filter) : filter_(filter) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter_.Accepts(proxy); }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        if (IsStartOverlap(result.m_hitFraction) || result.m_hitFraction >= m_closestHitFraction)
            return m_closestHitFraction;
        m_closestHitFraction = result.m_hitFraction;
        m_collisionObject = result.m_collisionObject;
        normal = normalInWorldSpace ? result.m_hitNormalLocal
                                    : m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        return m_closestHitFraction;
    }

    btVector3 normal{0, 0, 0};

private:
    QueryFilter filter_;
};

bool IsFinite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Checks a query's input; false (with a logged error for bad input) when there is nothing to cast.
bool ValidQuery(const char* query, Vector3 origin, Vector3 direction, float maxDistance) {
    if (!IsFinite(origin) || !IsFinite(direction) || std::isnan(maxDistance)) {
        Log::Error("Physics.{}: origin, direction and distance must be finite numbers.", query);
        return false;
    }
    if (direction.normalized() == Vector3::zero()) {
        Log::Error("Physics.{}: the direction is zero.", query);
        return false;
    }
    return maxDistance > 0;
}

bool HitsTriggers(QueryTriggerInteraction triggers, bool queriesHitTriggers) {
    switch (triggers) {
        case QueryTriggerInteraction::Ignore: return false;
        case QueryTriggerInteraction::Collide: return true;
        case QueryTriggerInteraction::UseGlobal: break;
    }
    return queriesHitTriggers;
}

Vector3 FacingNormal(const btVector3& normal, Vector3 direction) {
    Vector3 n = FromBullet(normal).normalized();
    // Bullet's contact normal may point either way; the surface hit always faces the caster.
    if (Vector3::Dot(n, direction) > 0) n = -n;
    return n;
}

}  // namespace

PhysicsWorld::PhysicsWorld(World& owner)
    : configuration_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      // Queries only: no pair of overlapping colliders is ever needed, so none is recorded.
      pairs_(std::make_unique<btNullPairCache>()),
      broadphase_(std::make_unique<btDbvtBroadphase>(pairs_.get())),
      world_(std::make_unique<btCollisionWorld>(dispatcher_.get(), broadphase_.get(), configuration_.get())),
      owner_(owner) {
    // Bounding boxes are refreshed one by one when a collider moves.
    world_->setForceUpdateAllAabbs(false);
    // A moved box would be tested against every other at once for the pairs that queries never use;
    // deferred, that waits for a pair pass, which never comes.
    static_cast<btDbvtBroadphase&>(*broadphase_).m_deferedcollide = true;
}

PhysicsWorld::~PhysicsWorld() {
    // Colliders outliving their world's physics (the world frees its objects first, so only in odd
    // teardown orders) must not reach back into it.
    while (!colliders_.empty()) colliders_.back()->Unregister();
}

// The collider joins Bullet's world at a later sync, which every fixed step and query runs first: a
// collider woken and then moved in the same frame (a block taken from a pool) is placed once.
void PhysicsWorld::Add(Collider* collider) { colliders_.push_back(collider); }

void PhysicsWorld::Remove(Collider* collider) {
    std::erase(colliders_, collider);
    std::erase(waiting_, collider);
}

void PhysicsWorld::SyncTransforms(int placements) {
    const uint64_t changes = owner_.transformChanges();
    const bool moved = changes != syncedChanges_;
    syncedChanges_ = changes;
    waiting_.clear();
    for (Collider* c : colliders_)
        if (c->Sync(moved, placements)) {
            const Vector3 lo = c->treeLo_, hi = c->treeHi_;
            waitingLo_ = waiting_.empty() ? lo : Vector3::Min(waitingLo_, lo);
            waitingHi_ = waiting_.empty() ? hi : Vector3::Max(waitingHi_, hi);
            waiting_.push_back(c);
        }
}

void PhysicsWorld::PlaceWaitingAlong(Vector3 from, Vector3 to, float radius) {
    const Vector3 margin(radius, radius, radius);
    const Vector3 lo = Vector3::Min(from, to) - margin, hi = Vector3::Max(from, to) + margin;
    std::erase_if(waiting_, [lo, hi](Collider* c) { return c->PlaceIfWithin(lo, hi); });
}

float PhysicsWorld::Reach(Vector3 origin, float radius) const {
    btVector3 lo, hi;
    broadphase_->getBroadphaseAabb(lo, hi);
    if (!waiting_.empty()) {
        lo.setMin(ToBullet(waitingLo_));
        hi.setMax(ToBullet(waitingHi_));
    }
    const float dx = std::max(std::abs(lo.x() - origin.x), std::abs(hi.x() - origin.x));
    const float dy = std::max(std::abs(lo.y() - origin.y), std::abs(hi.y() - origin.y));
    const float dz = std::max(std::abs(lo.z() - origin.z), std::abs(hi.z() - origin.z));
    // A little beyond the farthest corner, for Bullet's collision margins.
    return std::sqrt(dx * dx + dy * dy + dz * dz) + radius + 1.0f;
}

bool PhysicsWorld::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance,
                              int layerMask, QueryTriggerInteraction triggers) {
    if (!std::isfinite(radius) || radius < 0) {
        Log::Error("Physics.SphereCast: the radius must be a finite number of at least 0, not {}.", radius);
        return false;
    }
    if (radius == 0) return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
    if (!ValidQuery("SphereCast", origin, direction, maxDistance) || colliders_.empty()) return false;
    SyncTransforms();

    const Vector3 dir = direction.normalized();
    // Sweeping only as far as the colliders reach keeps an endless cast as precise as a short one.
    const float length = std::min(maxDistance, Reach(origin, radius));
    PlaceWaitingAlong(origin, origin + dir * length, radius);
    SphereSweep sweep(origin, dir, radius, length);
    NearestSweep nearest({layerMask, HitsTriggers(triggers, queriesHitTriggers)}, sweep);
    const btVector3 extent(radius, radius, radius);
    broadphase_->rayTest(ToBullet(origin), ToBullet(origin + dir * length), nearest, -extent, extent);
    if (!nearest.nearest) return false;

    hit.collider = nearest.nearest;
    hit.point = sweep.point();
    hit.normal = sweep.normal();
    hit.distance = sweep.distance();
    return true;
}

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                           QueryTriggerInteraction triggers) {
    if (!ValidQuery("Raycast", origin, direction, maxDistance) || colliders_.empty()) return false;
    SyncTransforms();

    const Vector3 dir = direction.normalized();
    const float length = std::min(maxDistance, Reach(origin, 0));
    PlaceWaitingAlong(origin, origin + dir * length, 0);
    ClosestRay ray({layerMask, HitsTriggers(triggers, queriesHitTriggers)});
    world_->rayTest(ToBullet(origin), ToBullet(origin + dir * length), ray);
    if (!ray.hasHit()) return false;

    hit.collider = static_cast<Collider*>(ray.m_collisionObject->getUserPointer());
    hit.distance = ray.m_closestHitFraction * length;
    hit.point = origin + dir * hit.distance;
    hit.normal = FacingNormal(ray.normal, dir);
    return true;
}

}  // namespace Engine
