/*
 * Steers the craft by rolling its parent object and looks for what lies ahead with a sphere cast.
 * Update samples the steering each frame; FixedUpdate ramps the acceleration, runs down the
 * protection, turns the root and then casts. A hit goes either to an Interactable or to
 * HitObstacle, which absorbs it or sets crashed. That flag stops the fixed steps and zeroes both
 * speeds until Reset or Revive clears it.
 */
#include "player/PlayerControl.h"

#include "ads/MaxManager.h"
#include "audio/SoundManager.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/io/Application.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/io/Screen.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/random/Perlin.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "player/Interactable.h"
#include "progression/UpgradesManager.h"
#include "run/RunRecord.h"

#include <algorithm>

namespace Quillfen::Vorlane {
namespace {

void ShakeCamera(float amount) {
    if (Engine::Camera* camera = Engine::Camera::main()) camera->gameObject()->SendMessage("Shake", amount);
}

void HideBanner() {
    if (MaxManager* ads = MaxManager::instance()) ads->BannerHide();
}

}  // namespace

void PlayerControl::Start() {
    root = transform()->parent();
    interactLayer = Engine::LayerMask::NameToLayer(INTERACTABLE_LAYER);
    // Any stored number other than the accelerometer's falls back to touch, so an unknown value
    // never becomes a mode.
    const int stored = Engine::PlayerPrefs::GetInt(INPUT_MODE_KEY, static_cast<int>(MobileInputMode::Touch));
    inputMode = stored == static_cast<int>(MobileInputMode::Accelerometer) ? MobileInputMode::Accelerometer
                                                                           : MobileInputMode::Touch;
    SetControlsButtonSprite();
}

void PlayerControl::Update() { currentSteer = GetSteerInput(); }

float PlayerControl::Speed() const {
    if (crashed) return 0;
    const float n = Engine::Perlin::Noise(static_cast<float>(Engine::Time::time()), 0);
    // The wobble is added after the multipliers, so it does not grow with speed: noise of 0.5 adds
    // nothing, 0.75 adds 0.75.
    return acceleration * speedMultiplier * baseSpeed + (2 * n - 1) * 1.5f;
}

float PlayerControl::SteerSpeed() const {
    if (crashed) return 0;
    return acceleration * speedMultiplier * baseSteerSpeed * UpgradesManager::SteeringFactor();
}

void PlayerControl::SpeedMultiplier(float value) { speedMultiplier = std::min(value, MAX_SPEED_MULTIPLIER); }

void PlayerControl::Reset() {
    HideBanner();
    crashed = false;
    insideTunnel = true;
    acceleration = 0.5f;
    speedMultiplier = 1;
    if (root) root->SetRotation(Engine::Quaternion::identity());
}

// Unlike Reset, this keeps the speed multiplier, the tunnel side and the roll, so the run goes on
// where it stopped, with a fresh acceleration ramp and a spell of protection.
void PlayerControl::Revive() {
    HideBanner();
    crashed = false;
    acceleration = 0.5f;
    invincibleTimer = REVIVE_PROTECTION;
}

float PlayerControl::GetSteerInput() const {
    if (!Engine::Application::isMobilePlatform()) return Engine::Input::GetAxis("Horizontal");
    if (inputMode != MobileInputMode::Touch) return accelerometerSensitivity * Engine::Input::acceleration().x;
    if (Engine::Input::touchCount() == 0) return 0;
    const Engine::Touch first = Engine::Input::GetTouch(0);
    // Only the first finger counts: the left half of the screen steers fully one way, the right
    // half fully the other.
    return first.position.x < static_cast<float>(Engine::Screen::width()) * 0.5f ? -1.0f : 1.0f;
}

void PlayerControl::ToggleControls() {
    SoundManager::PlaySfx("ButtonPress");
    inputMode = static_cast<MobileInputMode>((static_cast<int>(inputMode) + 1) % 2);
    Engine::PlayerPrefs::SetInt(INPUT_MODE_KEY, static_cast<int>(inputMode));
    SetControlsButtonSprite();
}

void PlayerControl::SetControlsButtonSprite() {
    const auto& sprite = inputMode == MobileInputMode::Touch ? touchSprite : accelerometerSprite;
    for (const Engine::Ref<Engine::Image>& image : switchControlsButonImages)
        if (image) image->sprite = sprite;
}

void PlayerControl::WinCelebrationActive(bool active) {
    if (particleCelebration) particleCelebration->SetActive(active);
}

void PlayerControl::FixedUpdate() {
    const GameState state = RunRecord::Current().State();
    if (crashed || state == GameState::InMenus || state == GameState::Win) return;
    const float dt = Engine::Time::deltaTime();
    // A ramp that starts at 0.5 is full after half of accelTime.
    acceleration = std::min(acceleration + dt / accelTime, 1.0f);
    if (invincibleTimer > 0) invincibleTimer -= dt;
    if (root) {
        const float turn = currentSteer * dt * SteerSpeed();
        // Outside the tunnel the same steering turns the root the opposite way.
        root->Rotate({0, 0, insideTunnel ? turn : -turn});
    }
    CastAhead(dt);
}

void PlayerControl::CastAhead(float dt) {
    const float r = collisionRadius;
    const Engine::Vector3 origin = transform()->position() - Engine::Vector3{0, 0, r};
    // The reach is a quarter more than this step's travel, plus two radii, one of which makes up
    // for starting behind the craft. With r = 0.5, speed 50 and dt 0.02 it is 2.25, so the
    // sphere's centre ends 1.75 ahead.
    const float distance = 1.25f * Speed() * dt + 2 * r;
    Engine::RaycastHit hit;
    if (!Engine::Physics::SphereCast(origin, r, {0, 0, 1}, hit, distance)) return;
    Engine::GameObject* other = hit.collider->gameObject();
    if (other->layer == interactLayer) {
        if (Interactable* interactable = other->GetComponentInParent<Interactable>()) interactable->OnCollected();
        // Whatever is on this layer never crashes the craft, even when no Interactable is found on
        // it.
        return;
    }
    HitObstacle();
}

void PlayerControl::HitObstacle() {
    // Timed protection is tested before isInvincible, so its hits are counted and shown, while
    // isInvincible alone ignores them silently. An obstacle still in reach at the next fixed step
    // counts again.
    if (invincibleTimer > 0) {
        ++survivedHits;
        ShakeCamera(0.2f);
        RunRecord::Current().Flow().Flash(0.5f);
        return;
    }
    if (isInvincible) return;
    SoundManager::PlaySfx("Explosion");
    crashed = true;
    ShakeCamera(0.5f);
    RunRecord::Current().Flow().Flash(2.0f);
    RunRecord::Current().Flow().EndRun();
}

}  // namespace Quillfen::Vorlane
