#include "platform/physics/Collider.h"

#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"

#include "platform/io/Log.h"

#include <btBulletCollisionCommon.h>

#include <cmath>

namespace Engine {
namespace {

bool IsFinite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

Collider::Collider() = default;

Collider::~Collider() { Unregister(); }

void Collider::OnEnable() { Register(); }

void Collider::OnDisable() { Unregister(); }

void Collider::Register() {
    if (physics_) return;
    if (!object_) {
        shape_ = CreateShape();
        if (!shape_) return;
        object_ = std::make_unique<btCollisionObject>();
        object_->setCollisionShape(shape_.get());
        object_->setUserPointer(this);
        // Static objects are never dropped by Bullet for a huge bounding box, and nothing here moves
        // by simulation anyway.
        object_->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    }
    physics_ = &gameObject()->world()->Get<PhysicsWorld>();
    physics_->Add(this);
}

void Collider::Unregister() {
    if (!physics_) return;
    if (placed_) physics_->collisionWorld().removeCollisionObject(object_.get());
    placed_ = false;
    physics_->Remove(this);
    physics_ = nullptr;
}

void Collider::ReleaseShape() {
    Unregister();
    object_.reset();
    shape_.reset();
}

void Collider::Sync(bool transformsMoved) {
    const Settings settings = OwnSettings();
    if (placed_ && settings == settings_ && (!transformsMoved || transform()->changedAt() <= syncedAt_)) return;
    settings_ = settings;
    syncedAt_ = gameObject()->world()->transformChanges();
    const Placement p = ComputePlacement();
    if (placed_ && p == placement_) return;
    const Quaternion& q = p.rotation;
    if (!IsFinite(p.position) || !IsFinite(p.size) || !std::isfinite(q.x + q.y + q.z + q.w)) {
        // Bullet's tree of bounding boxes does not survive NaN: the collider keeps its last placement,
        // or stays out of the queries if it never had one.
        if (!badPlacement_)
            Log::Error("Collider on '{}' has a placement that is not a finite number; it keeps its last one.",
                       gameObject()->name);
        badPlacement_ = true;
        return;
    }
    badPlacement_ = false;
    if (!placed_ || p.size != placement_.size) Resize(*shape_, p.size);
    object_->setWorldTransform(
        btTransform(btQuaternion(q.x, q.y, q.z, q.w), btVector3(p.position.x, p.position.y, p.position.z)));
    placement_ = p;
    btCollisionWorld& world = physics_->collisionWorld();
    if (placed_) {
        world.updateSingleAabb(object_.get());
    } else {
        world.addCollisionObject(object_.get());
        placed_ = true;
    }
}

}  // namespace Engine
