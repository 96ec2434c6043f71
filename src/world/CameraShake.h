#pragma once

#include "platform/core/Component.h"

namespace Quillfen::Vorlane {

// Shakes the camera after hits. It sits on the main camera's object, whose parent carries the real
// placement, so it may rewrite its own local position freely.
class CameraShake : public Engine::Component {
public:
    float shakeAmount = 0;
    float shakeDecay = 2;

    CameraShake() { Message("Shake", &CameraShake::Shake); }

    void Update() override;

    // Replaces any shake still running.
    void Shake(float amount) { shakeAmount = amount; }

    ENGINE_FIELDS(CameraShake, Engine::Component, shakeAmount, shakeDecay);
};

}  // namespace Quillfen::Vorlane
