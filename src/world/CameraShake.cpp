#include "world/CameraShake.h"

#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/random/Random.h"

namespace Quillfen::Vorlane {
namespace {

Engine::Vector3 RandomInsideUnitSphere() {
    for (;;) {
        const Engine::Vector3 p{Engine::Random::Range(-1.0f, 1.0f), Engine::Random::Range(-1.0f, 1.0f),
                                Engine::Random::Range(-1.0f, 1.0f)};
        if (p.sqrMagnitude() <= 1) return p;
    }
}

}  // namespace

void CameraShake::Update() {
    const float dt = Engine::Time::deltaTime();
    // A paused game holds the camera where it is.
    if (dt <= 0) return;
    transform()->SetLocalPosition(RandomInsideUnitSphere() * shakeAmount);
    shakeAmount -= shakeAmount * Engine::Mathf::Clamp01(shakeDecay * dt);
}

}  // namespace Quillfen::Vorlane
