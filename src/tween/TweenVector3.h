/*
 * A tween over a 3D vector: timing and easing come from the base class, and SetValue turns each
 * blend into a vector for the setter.
 */
#pragma once

#include "platform/math/Vector3.h"
#include "tween/Setter.h"
#include "tween/Tween.h"

namespace Quillfen::SimpleTween {

class TweenVector3 : public Tween {
public:
    Setter<Engine::Vector3> setter;
    Engine::Vector3 startVal{};
    Engine::Vector3 endVal{};

    TweenVector3() = default;
    // Writes the start value at once.
    TweenVector3(Setter<Engine::Vector3> set, Engine::Vector3 start, Engine::Vector3 end, float dur);

    void SetValue(float blend) override;
};

}  // namespace Quillfen::SimpleTween
