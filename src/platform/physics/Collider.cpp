#include "platform/physics/Collider.h"

#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"

#include "platform/io/Log.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

constexpr float kMovesAhead = 4;
constexpr float kMostAhead = 4;

btVector3 ToBullet(Vector3 v) { return {v.x, v.y, v.z}; }
Vector3 FromBullet(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

bool IsFinite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

Collider::Collider() = default;

Collider::~Collider() { Unregister(); }

void Collider::OnEnable() { Register(); }

void Collider::OnDisable() { Unregister(); }

void Collider::Prepare() { MakeObject(); }

bool Collider::MakeObject() {
    if (object_) return true;
    shape_ = CreateShape();
    if (!shape_) return false;
    object_ = std::make_unique<btCollisionObject>();
    object_->setCollisionShape(shape_.get());
    object_->setUserPointer(this);
    // Static objects are never dropped by Bullet for a huge bounding box, and nothing here moves
    // by simulation anyway.
    object_->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    return true;
}

void Collider::Register() {
    if (physics_ || !MakeObject()) return;
    physics_ = &gameObject()->world()->Get<PhysicsWorld>();
    physics_->Add(this);
}

void Collider::Unregister() {
    if (!physics_) return;
    if (placed_) physics_->collisionWorld().removeCollisionObject(object_.get());
    placed_ = false;
    waiting_ = false;
    physics_->Remove(this);
    physics_ = nullptr;
}

void Collider::ReleaseShape() {
    Unregister();
    object_.reset();
    shape_.reset();
}

bool Collider::Sync(bool transformsMoved, int& placements) {
    const Settings settings = OwnSettings();
    const bool unchanged = settings == settings_ && (!transformsMoved || transform()->changedAt() <= syncedAt_);
    if (placed_ && unchanged) return false;
    if (waiting_ && unchanged) {
        // Its box of the last sync still holds: no need to work it out again for every query.
        if (placements <= 0) return true;
        --placements;
        Place();
        return false;
    }
    settings_ = settings;
    syncedAt_ = gameObject()->world()->transformChanges();
    const Placement p = ComputePlacement();
    if (placed_ && p == placement_) return false;
    const Quaternion& q = p.rotation;
    if (!IsFinite(p.position) || !IsFinite(p.size) || !std::isfinite(q.x + q.y + q.z + q.w)) {
        // Bullet's tree of bounding boxes does not survive NaN: the collider keeps its last placement,
        // or stays out of the queries if it never had one.
        waiting_ = false;
        if (!badPlacement_)
            Log::Error("Collider on '{}' has a placement that is not a finite number; it keeps its last one.",
                       gameObject()->name);
        badPlacement_ = true;
        return false;
    }
    badPlacement_ = false;
    if (!placed_ || p.size != placement_.size) Resize(*shape_, p.size);
    object_->setWorldTransform(
        btTransform(btQuaternion(q.x, q.y, q.z, q.w), btVector3(p.position.x, p.position.y, p.position.z)));
    placement_ = p;
    btVector3 boxLo, boxHi;
    shape_->getAabb(object_->getWorldTransform(), boxLo, boxHi);
    const Vector3 lo = FromBullet(boxLo), hi = FromBullet(boxHi);
    if (!placed_) {
        treeLo_ = lo;
        treeHi_ = hi;
        if (placements <= 0) {
            lastLo_ = lo;
            waiting_ = true;
            return true;
        }
        --placements;
        Place();
    } else if (!(lo.x >= treeLo_.x && lo.y >= treeLo_.y && lo.z >= treeLo_.z && hi.x <= treeHi_.x &&
                 hi.y <= treeHi_.y && hi.z <= treeHi_.z)) {
        // Out of its box in the tree: a new box, reaching on as far as it moved since the last sync
        // times kMovesAhead (at most kMostAhead, for a jump), which the track's colliders, moving alike
        // every frame, fill only in a few frames. The queries meet the collider's own shape, so a
        // longer box changes no answer.
        // The first such box reaches a quarter to all of that, by the collider's slot: colliders placed
        // together (a block's, woken at once) then leave their boxes on different steps, not in one.
        const float share = reboxed_ ? 1.0f : 0.25f * static_cast<float>(1 + handle().index % 4);
        reboxed_ = true;
        const auto reach = [share](float moved) {
            return std::clamp(moved * kMovesAhead * share, -kMostAhead * share, kMostAhead * share);
        };
        const Vector3 ahead(reach(lo.x - lastLo_.x), reach(lo.y - lastLo_.y), reach(lo.z - lastLo_.z));
        boxLo.setMin(ToBullet(lo + ahead));
        boxHi.setMax(ToBullet(hi + ahead));
        treeLo_ = FromBullet(boxLo);
        treeHi_ = FromBullet(boxHi);
        btCollisionWorld& world = physics_->collisionWorld();
        world.getBroadphase()->setAabb(object_->getBroadphaseHandle(), boxLo, boxHi, world.getDispatcher());
    }
    lastLo_ = lo;
    return false;
}

bool Collider::PlaceIfWithin(Vector3 lo, Vector3 hi) {
    if (placed_ || treeHi_.x < lo.x || treeHi_.y < lo.y || treeHi_.z < lo.z || treeLo_.x > hi.x ||
        treeLo_.y > hi.y || treeLo_.z > hi.z)
        return false;
    Place();
    return true;
}

void Collider::Place() {
    physics_->collisionWorld().addCollisionObject(object_.get());  // with the box of the last sync
    placed_ = true;
    waiting_ = false;
    reboxed_ = false;
}

}  // namespace Engine
