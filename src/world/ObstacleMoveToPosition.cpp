/*
 * Drives an obstacle between startPos and endPos in one of two modes chosen by
 * isSlabVibrationMoving. Awake sets the starting target, and LateUpdate then either glides towards
 * it or runs the slab's timed cycle. In both modes targetPos is the only record of direction, and
 * comparing it with startPos decides which end comes next.
 */
#include "world/ObstacleMoveToPosition.h"

#include "platform/core/Time.h"
#include "platform/render/Animator.h"

namespace Quillfen::Vorlane {
namespace {

// Lands exactly on the target when it is within reach, so there is no overshoot and the arrival
// test can succeed. With a gap of 5 and a step of 2, it covers 0.4 of the gap.
Engine::Vector3 MoveTowards(Engine::Vector3 current, Engine::Vector3 target, float maxDistance) {
    const Engine::Vector3 gap = target - current;
    const float distance = gap.magnitude();
    if (distance <= maxDistance || distance == 0) return target;
    return current + gap * (maxDistance / distance);
}

}  // namespace

void ObstacleMoveToPosition::Awake() {
    // Both ends take the object's own depth, so the path runs in x and y only.
    const float z = transform()->localPosition().z;
    startPos.z = z;
    endPos.z = z;
    if (isSlabVibrationMoving) {
        Engine::Transform* parent = transform()->parent();
        anim = parent ? parent->gameObject()->GetComponent<Engine::Animator>() : nullptr;
        SetAnimationOn(false);
        targetPos = endPos;
        transform()->SetLocalPosition(targetPos);
    } else {
        targetPos = startPos;
    }
}

void ObstacleMoveToPosition::LateUpdate() {
    const float dt = Engine::Time::deltaTime();
    if (isSlabVibrationMoving)
        UpdateSlab(dt);
    else
        UpdateMoving(dt);
}

void ObstacleMoveToPosition::UpdateMoving(float dt) {
    const Engine::Vector3 local = transform()->localPosition();
    // The frame after arrival only swaps the target; movement resumes one frame later.
    if (SamePosition(local, targetPos)) {
        targetPos = SamePosition(targetPos, startPos) ? endPos : startPos;
        return;
    }
    const float speed = SamePosition(targetPos, endPos) && backSpeed > 0 ? backSpeed : movingSpeed;
    transform()->SetLocalPosition(MoveTowards(local, {targetPos.x, targetPos.y, local.z}, speed * dt));
}

void ObstacleMoveToPosition::UpdateSlab(float dt) {
    slabElapsedTime += dt;
    if (slabElapsedTime < SLAB_REST_TIME) return;
    SetAnimationOn(true);
    HoldSlabPose();
    if (slabElapsedTime < SLAB_CYCLE_TIME) return;
    SetAnimationOn(false);
    targetPos = SamePosition(targetPos, startPos) ? endPos : startPos;
    HoldSlabPose();
    // Time past the 2 s mark is dropped, not carried over.
    slabElapsedTime = 0;
}

// The rotation is picked by position alone, so the two positions must differ.
void ObstacleMoveToPosition::HoldSlabPose() {
    transform()->SetLocalPosition(targetPos);
    transform()->SetLocalEulerAngles(SamePosition(targetPos, startPos) ? startSlabRot : endSlabRot);
}

void ObstacleMoveToPosition::SetAnimationOn(bool on) {
    if (anim) anim->SetEnabled(on);
}

}  // namespace Quillfen::Vorlane
