#pragma once

#include "tween/Setter.h"
#include "tween/Tween.h"

namespace Quillfen::SimpleTween {

// Blends in floats and writes the result truncated toward zero.
class TweenInt : public Tween {
public:
    Setter<int> setter;
    float startVal = 0;
    float endVal = 0;

    TweenInt() = default;
    // Writes the integer start value itself at once (a large int may not survive the float).
    TweenInt(Setter<int> set, int start, int end, float dur);

    void SetValue(float blend) override;
};

}  // namespace Quillfen::SimpleTween
