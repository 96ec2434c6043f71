/*
 * A tween over a color: Tween::Update supplies the eased blend, SetValue mixes the two ends, and
 * the current color is not stored here.
 */
#pragma once

#include "platform/math/Color.h"
#include "tween/Setter.h"
#include "tween/Tween.h"

namespace Quillfen::SimpleTween {

class TweenColor : public Tween {
public:
    Setter<Engine::Color> setter;
    Engine::Color startVal{};
    Engine::Color endVal{};

    TweenColor() = default;
    // Writes the start value at once.
    TweenColor(Setter<Engine::Color> set, Engine::Color start, Engine::Color end, float dur);

    void SetValue(float blend) override;
};

}  // namespace Quillfen::SimpleTween
