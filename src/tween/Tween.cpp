/*
 * Advances one tween per Update call: the delay is used up first, then progress t moves toward 1,
 * CalcEase shapes it and the derived type's SetValue receives the result. The setters return the
 * tween itself, so settings can be chained. The completion callback is only stored here; Update
 * never runs it.
 */
#include "tween/Tween.h"

#include "platform/core/Time.h"

#include <algorithm>
#include <utility>

namespace Quillfen::SimpleTween {

// Written as a comparison rather than std::max so that a NaN duration also falls back to the minimum.
Tween::Tween(float dur) : duration(dur > 0.01f ? dur : 0.01f) {}

Tween& Tween::OnCompleted(SimpleTween::Callback cb) {
    callback = std::move(cb);
    return *this;
}

Tween& Tween::Delay(float d) {
    delay = d;
    return *this;
}

Tween& Tween::Ease(Easing e) {
    ease = e;
    return *this;
}

Tween& Tween::UseRealTime(bool b) {
    useRealTime = b;
    return *this;
}

void Tween::Update(float dT) {
    if (useRealTime) dT = Engine::Time::unscaledDeltaTime();
    if (delay > 0) {
        delay -= dT;  // the frame that uses up the delay does not advance progress
        return;
    }
    // The clamp makes an overlong last frame land exactly on 1, which IsComplete tests for. With
    // duration 0.5, a dT of 0.1 adds 0.2.
    t = std::clamp(t + dT / duration, 0.0f, 1.0f);
    SetValue(CalcEase(t));
}

float Tween::CalcEase(float x) const {
    switch (ease) {
        case Easing::EaseIn:
            return x * x * x;
        case Easing::EaseOut: {
            const float u = 1 - x;
            return 1 - u * u * u;
        }
        case Easing::EaseInOut:
            return 3 * x * x - 2 * x * x * x;
        case Easing::EaseInBack:
            return x * x * (2.7f * x - 1.7f);
        case Easing::EaseOutBack: {
            const float u = x - 1;
            return 1 + u * u * (2.7f * u + 1.7f);
        }
        // Rises to 1 at x = 0.3, then falls back to 0 at x = 1, so the tween ends on its start
        // value.
        case Easing::EaseKick: {
            if (x < 0.3f) {
                const float u = 1 - x / 0.3f;
                return 1 - u * u * u;
            }
            const float u = (x - 0.3f) / 0.7f;
            return 1 - 3 * u * u + 2 * u * u * u;
        }
        case Easing::EaseLinear:
            break;
    }
    return x;
}

}  // namespace Quillfen::SimpleTween
