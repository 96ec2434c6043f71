/*
 * Mixes two 3D vectors by the eased blend; a blend below 0 or above 1 extends the line beyond its
 * ends.
 */
#include "tween/TweenVector3.h"

#include <utility>

namespace Quillfen::SimpleTween {

TweenVector3::TweenVector3(Setter<Engine::Vector3> set, Engine::Vector3 start, Engine::Vector3 end, float dur)
    : Tween(dur), setter(std::move(set)), startVal(start), endVal(end) {
    if (setter) setter(startVal);
}

void TweenVector3::SetValue(float blend) {
    if (setter) setter(startVal * (1 - blend) + endVal * blend);
}

}  // namespace Quillfen::SimpleTween
