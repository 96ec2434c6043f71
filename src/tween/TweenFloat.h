#pragma once

#include "tween/Setter.h"
#include "tween/Tween.h"

namespace Quillfen::SimpleTween {

class TweenFloat : public Tween {
public:
    Setter<float> setter;
    float startVal{};
    float endVal{};

    TweenFloat() = default;
    // Writes the start value at once.
    TweenFloat(Setter<float> set, float start, float end, float dur);

    void SetValue(float blend) override;
};

}  // namespace Quillfen::SimpleTween
