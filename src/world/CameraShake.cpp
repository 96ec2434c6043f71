#include "world/CameraShake.h"

#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/random/Random.h"

namespace Quillfen::Vorlane {
void CameraShake::Update() {
    const float dt = Engine::Time::deltaTime();
    // A paused game holds the camera where it is.
    if (dt <= 0) return;
    transform()->SetLocalPosition(Engine::Random::insideUnitSphere() * shakeAmount);
    shakeAmount -= shakeAmount * Engine::Mathf::Clamp01(shakeDecay * dt);
}

}  // namespace Quillfen::Vorlane
