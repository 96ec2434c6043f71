#pragma once

#include "tween/Callback.h"
#include "tween/Easing.h"

namespace Quillfen::SimpleTween {

// One animated property: progress from 0 to 1 over `duration`, shaped by `ease`, written through the
// typed tween's SetValue. Shared between the scheduler (while it runs) and the callers that keep it.
// The type is spelled SimpleTween::Callback inside the class because the member Callback() hides it.
class Tween {
public:
    float duration = 1;
    float delay = 0;
    float t = 0;
    Easing ease = Easing::EaseOut;
    SimpleTween::Callback callback;
    bool useRealTime = false;

    Tween() = default;
    explicit Tween(float dur);
    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    virtual void SetValue(float blend) = 0;

    // Chainable settings; each returns this tween.
    Tween& OnCompleted(SimpleTween::Callback cb);
    Tween& Delay(float d);
    Tween& Ease(Easing e);
    Tween& UseRealTime(bool b);

    bool IsComplete() const { return t >= 1; }
    const SimpleTween::Callback& Callback() const { return callback; }

    void Update(float dT);
    float CalcEase(float x) const;
};

}  // namespace Quillfen::SimpleTween
