/*
 * A tween over a 2D vector: the base class keeps time and easing, while this type holds the two
 * ends and the setter that receives results.
 */
#pragma once

#include "platform/math/Vector2.h"
#include "tween/Setter.h"
#include "tween/Tween.h"

namespace Quillfen::SimpleTween {

class TweenVector2 : public Tween {
public:
    Setter<Engine::Vector2> setter;
    Engine::Vector2 startVal{};
    Engine::Vector2 endVal{};

    TweenVector2() = default;
    // Writes the start value at once.
    TweenVector2(Setter<Engine::Vector2> set, Engine::Vector2 start, Engine::Vector2 end, float dur);

    void SetValue(float blend) override;
};

}  // namespace Quillfen::SimpleTween
