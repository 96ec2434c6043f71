#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

namespace Engine {
class Animator;
}

namespace Quillfen::Vorlane {

// Moves an obstacle back and forth between two local positions, or, in slab mode, holds a slab in
// one of two poses and flips it to the other every 2 s after half a second of its parent's
// vibration animation. Runs after every per-frame update.
class ObstacleMoveToPosition : public Engine::Component {
public:
    static constexpr float SLAB_REST_TIME = 1.5f;
    static constexpr float SLAB_CYCLE_TIME = 2;

    float movingSpeed = 0;
    float backSpeed = 0;  // towards endPos when positive; otherwise movingSpeed both ways
    Engine::Vector3 startPos;
    Engine::Vector3 endPos;
    bool isSlabVibrationMoving = false;
    Engine::Vector3 targetPos;
    Engine::Ref<Engine::Animator> anim;
    float slabElapsedTime = 0;
    Engine::Vector3 startSlabRot;
    Engine::Vector3 endSlabRot;

    void Awake() override;
    void LateUpdate() override;

    // The engine's vector equality.
    static bool SamePosition(Engine::Vector3 a, Engine::Vector3 b) { return (a - b).sqrMagnitude() < 9.99999944e-11f; }

private:
    void UpdateMoving(float dt);
    void UpdateSlab(float dt);
    void HoldSlabPose();
    void SetAnimationOn(bool on);

    ENGINE_FIELDS(ObstacleMoveToPosition, Engine::Component, movingSpeed, backSpeed, startPos, endPos,
                  isSlabVibrationMoving, targetPos, anim, slabElapsedTime, startSlabRot, endSlabRot);
};

}  // namespace Quillfen::Vorlane
