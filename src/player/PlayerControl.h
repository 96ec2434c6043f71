#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "player/MobileInputMode.h"

#include <memory>
#include <vector>

namespace Engine {
class GameObject;
class Image;
class Sprite;
class Transform;
}  // namespace Engine

namespace Quillfen::Vorlane {

// The vehicle. It never moves along the tunnel: it reports its speed to the scroller, turns around the
// tunnel's axis by the player's steering, and sphere-casts ahead every fixed step to collect track
// objects or crash into obstacles.
class PlayerControl : public Engine::Component {
public:
    static constexpr const char* INPUT_MODE_KEY = "PlayerInputMode";
    static constexpr const char* INTERACTABLE_LAYER = "Interactable";
    static constexpr float MAX_SPEED_MULTIPLIER = 2;
    static constexpr float REVIVE_PROTECTION = 3;

    float baseSpeed = 60;
    float baseSteerSpeed = 80;
    float accelTime = 5;
    float collisionRadius = 0.5f;
    bool isInvincible = false;
    MobileInputMode inputMode = MobileInputMode::Accelerometer;
    float accelerometerSensitivity = 8;  // 1 to 15
    std::vector<Engine::Ref<Engine::Image>> switchControlsButonImages;
    std::shared_ptr<Engine::Sprite> accelerometerSprite;
    std::shared_ptr<Engine::Sprite> touchSprite;
    Engine::Ref<Engine::GameObject> particleCelebration;
    int interactLayer = -1;
    Engine::Ref<Engine::Transform> root;
    float acceleration = 0.5f;
    float speedMultiplier = 1;
    bool crashed = false;
    float invincibleTimer = 0;
    float currentSteer = 0;
    bool insideTunnel = true;
    int survivedHits = 0;  // obstacles met under protection, counted for the vehicle's effects

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    float Speed() const;
    float SteerSpeed() const;
    float SpeedMultiplier() const { return speedMultiplier; }
    void SpeedMultiplier(float value);
    bool InsideTunnel() const { return insideTunnel; }
    void InsideTunnel(bool value) { insideTunnel = value; }

    void Reset();
    void Revive();
    float GetSteerInput() const;
    void ToggleControls();
    void SetControlsButtonSprite();
    void WinCelebrationActive(bool active);

private:
    void CastAhead(float dt);
    void HitObstacle();

    ENGINE_FIELDS(PlayerControl, Engine::Component, baseSpeed, baseSteerSpeed, accelTime, collisionRadius,
                  isInvincible, inputMode, accelerometerSensitivity, switchControlsButonImages,
                  accelerometerSprite, touchSprite, particleCelebration, interactLayer, root, acceleration,
                  speedMultiplier, crashed, invincibleTimer, currentSteer, insideTunnel, survivedHits);
};

}  // namespace Quillfen::Vorlane
