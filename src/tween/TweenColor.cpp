/*
 * Blends linearly from the start color to the end color and passes each result to the setter, if
 * there is one.
 */
#include "tween/TweenColor.h"

#include <utility>

namespace Quillfen::SimpleTween {

TweenColor::TweenColor(Setter<Engine::Color> set, Engine::Color start, Engine::Color end, float dur)
    : Tween(dur), setter(std::move(set)), startVal(start), endVal(end) {
    if (setter) setter(startVal);
}

void TweenColor::SetValue(float blend) {
    if (setter) setter(startVal * (1 - blend) + endVal * blend);
}

}  // namespace Quillfen::SimpleTween
