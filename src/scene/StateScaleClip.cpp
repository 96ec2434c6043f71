/*
 * Scales from the size remembered in Awake every frame, so swelling never accumulates.
 */
#include "scene/StateScaleClip.h"

#include "platform/core/Transform.h"

#include <cmath>
#include <numbers>

namespace Quillfen::Vorlane {

void StateScaleClip::Awake() { restScale_ = transform()->localScale(); }

void StateScaleClip::LateUpdate() {
    float factor = 1;
    if (animator && animator->currentState() == state && period > 0) {
        const float t = animator->stateTime();
        // Half a period is the sine's positive half: at 0.8 s it peaks at 0.2 and ends at 0.4.
        if (loop || t < period / 2) factor += swell * std::sin(2 * std::numbers::pi_v<float> * t / period);
    }
    transform()->SetLocalScale(restScale_ * factor);
}

}  // namespace Quillfen::Vorlane
