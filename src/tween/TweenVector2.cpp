/*
 * Mixes two 2D vectors with one shared blend, so the value travels along the straight line through
 * start and end.
 */
#include "tween/TweenVector2.h"

#include <utility>

namespace Quillfen::SimpleTween {

TweenVector2::TweenVector2(Setter<Engine::Vector2> set, Engine::Vector2 start, Engine::Vector2 end, float dur)
    : Tween(dur), setter(std::move(set)), startVal(start), endVal(end) {
    if (setter) setter(startVal);
}

void TweenVector2::SetValue(float blend) {
    if (setter) setter(startVal * (1 - blend) + endVal * blend);
}

}  // namespace Quillfen::SimpleTween
