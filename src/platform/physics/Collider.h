#pragma once

#include "platform/core/Component.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

#include <cstdint>
#include <memory>

class btCollisionObject;
class btCollisionShape;

namespace Engine {

class PhysicsWorld;
class SphereSweep;

// Base of the shapes that physics queries hit. While enabled on an active object it is part of its
// world's physics; its layer is its object's layer. A copy (Instantiate) gets collision objects of
// its own when it is enabled: they are never copied.
class Collider : public Component {
public:
    bool isTrigger = false;

    ~Collider() override;

    void OnEnable() override;
    void OnDisable() override;
    // Makes the shape and collision object now, so that enabling only places them.
    void Prepare() override;

    // Meets the sweeping sphere at the placement of the last sync; answers whether it came nearer.
    virtual bool Sweep(SphereSweep& sweep) const = 0;

protected:
    // Where the shape sits in the world, and the one value its size follows (box half extents,
    // sphere radius, mesh scale): what a transform sync compares to see whether anything moved.
    struct Placement {
        Vector3 position;
        Quaternion rotation;
        Vector3 size;
        bool operator==(const Placement&) const = default;
    };

    // The collider's own values that its placement follows besides the transforms (centre, size,
    // radius): all that a sync compares while no transform has moved.
    struct Settings {
        Vector3 center;
        Vector3 size;
        bool operator==(const Settings&) const = default;
    };

    Collider();

    // The shape for the current settings at any size, or null when there is nothing to collide with.
    virtual std::unique_ptr<btCollisionShape> CreateShape() = 0;
    virtual Placement ComputePlacement() const = 0;
    virtual Settings OwnSettings() const { return {}; }
    // Gives the shape from CreateShape the size computed by ComputePlacement.
    virtual void Resize(btCollisionShape& shape, Vector3 size) const = 0;
    const Placement& placement() const { return placement_; }

    // Leaves the world's physics and frees the shape, for a subclass whose data the shape uses.
    void ReleaseShape();

private:
    friend class PhysicsWorld;

    // Makes the shape and collision object if they are missing; false when there is nothing to collide with.
    bool MakeObject();
    void Register();
    void Unregister();
    // Brings the collision object in line with the transform; only touches it when something changed.
    // The object joins Bullet's world with its first valid placement, using one of `placements`; with
    // none left it waits, its box worked out, and the answer is true. `transformsMoved` false says that
    // no transform of the world has changed since the last sync; else only a collider whose own chain
    // of transforms changed works out its placement again.
    bool Sync(bool transformsMoved, int& placements);
    // Joins Bullet's world now if its box (of the last sync) meets the box from `lo` to `hi`.
    bool PlaceIfWithin(Vector3 lo, Vector3 hi);
    void Place();

    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject> object_;
    PhysicsWorld* physics_ = nullptr;  // set while this collider is part of a world's physics
    Placement placement_;
    Settings settings_;  // at the last sync
    uint64_t syncedAt_ = 0;  // the world's transform changes then
    bool placed_ = false;  // in Bullet's world at placement_
    bool waiting_ = false;  // enabled, placement_ worked out, not yet in Bullet's world
    Vector3 treeLo_, treeHi_;  // the box Bullet's tree of boxes holds for it (or will), around its own
    Vector3 lastLo_;  // its own box's low corner at the last sync
    bool reboxed_ = false;  // given a box reaching ahead since it was placed
    bool badPlacement_ = false;  // logged once until the placement is finite again

    ENGINE_FIELDS(Collider, Component, isTrigger);
};

}  // namespace Engine
