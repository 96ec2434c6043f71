/*
 * Mixes two floats by the eased blend; back curves leave 0 to 1, so results can pass either end.
 */
#include "tween/TweenFloat.h"

#include <utility>

namespace Quillfen::SimpleTween {

TweenFloat::TweenFloat(Setter<float> set, float start, float end, float dur)
    : Tween(dur), setter(std::move(set)), startVal(start), endVal(end) {
    if (setter) setter(startVal);
}

void TweenFloat::SetValue(float blend) {
    if (setter) setter(startVal * (1 - blend) + endVal * blend);
}

}  // namespace Quillfen::SimpleTween
