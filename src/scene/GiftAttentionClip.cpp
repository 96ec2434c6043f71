/*
 * Scales the button around the size stored in Awake by a sine of the animator's state time, never
 * from the last frame's size, so nothing accumulates.
 */
#include "scene/GiftAttentionClip.h"

#include "platform/core/Transform.h"

#include <cmath>
#include <numbers>

namespace Quillfen::Vorlane {

void GiftAttentionClip::Awake() { restScale_ = transform()->localScale(); }

void GiftAttentionClip::LateUpdate() {
    float factor = 1;
    // With the defaults, 0.2 s into the state gives 1.08 and 0.6 s gives 0.92.
    if (animator && animator->currentState() == callingState && period > 0)
        factor += swell * std::sin(2 * std::numbers::pi_v<float> * animator->stateTime() / period);
    transform()->SetLocalScale(restScale_ * factor);
}

}  // namespace Quillfen::Vorlane
