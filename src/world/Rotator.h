#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vector3.h"

namespace Quillfen {

// Spins a decorative object steadily, or swings it about z from side to side when
// `rotateRightLeftAngle` is set.
class Rotator : public Engine::Component {
public:
    float speed = 100;  // degrees per second when spinning; radians per second of the swing
    Engine::Vector3 axis{0, 0, 1};
    float rotateRightLeftAngle = 0;  // swing amplitude in degrees; 0 spins

    void Update() override;

    ENGINE_FIELDS(Rotator, Engine::Component, speed, axis, rotateRightLeftAngle);
};

}  // namespace Quillfen
