/*
 * Turns its object every frame, either by adding a small step to the current rotation or by
 * setting the rotation outright from the game clock.
 */
#include "world/Rotator.h"

#include "platform/core/Time.h"
#include "platform/math/Quaternion.h"

#include <cmath>

namespace Quillfen {

void Rotator::Update() {
    if (rotateRightLeftAngle == 0) {
        transform()->Rotate(axis * (speed * Engine::Time::deltaTime()));
        return;
    }
    const float phase = static_cast<float>(Engine::Time::time()) * speed;
    transform()->SetLocalRotation(Engine::Quaternion::Euler(0, 0, rotateRightLeftAngle * std::sin(phase)));
}

}  // namespace Quillfen
