/*
 * Plays one message cycle as two pairs of tweens, alpha and rotation. ShowInfoPopup starts the
 * pair that brings the banner in; when each of those completes, its handler stores and starts the
 * outward tween, whose delay is the holding time. The end of the outward fade clears isShowing_.
 */
#include "ui/InfoPopup.h"

#include "tween/SimpleTweener.h"

namespace Quillfen::Vorlane {

using SimpleTween::Easing;
using SimpleTween::SimpleTweener;

namespace {

constexpr float kTurnedAway = -90;

}  // namespace

void InfoPopup::Start() {
    canvasGroup = GetComponent<Engine::CanvasGroup>();
    text = gameObject()->GetComponentInChildren<Engine::Text>();
    if (canvasGroup) canvasGroup->alpha = 0;
}

void InfoPopup::ShowMessage(const std::string& message, float duration, float fadeTime) {
    if (text) text->text = message;
    ShowInfoPopup(duration, fadeTime);
}

// A duration of 2 with a fadeTime of 0.5 takes 3 seconds: 0.5 in, 2 held, 0.5 out.
void InfoPopup::ShowInfoPopup(float duration, float fadeTime) {
    // The members hold the tween of the current phase, inward or outward, so removing them stops
    // the old cycle in either; left running, its tweens would compete with the new ones for the
    // same alpha and angle.
    if (isShowing_) {
        SimpleTweener::RemoveTween(alphaTween);
        SimpleTweener::RemoveTween(rotationTween);
    }
    isShowing_ = true;
    const Engine::Ref<InfoPopup> self = this;

    alphaTween = AddAlphaTween(1, fadeTime);
    if (alphaTween)
        alphaTween->OnCompleted([self, duration, fadeTime] {
            if (!self) return;
            self->alphaTween = self->AddAlphaTween(0, fadeTime);
            if (!self->alphaTween) return;
            self->alphaTween->Delay(duration).OnCompleted([self] {
                if (self) self->isShowing_ = false;
            });
        });

    rotationTween = AddRotationTween(kTurnedAway, 0, fadeTime);
    if (rotationTween)
        rotationTween->OnCompleted([self, duration, fadeTime] {
            if (!self) return;
            self->rotationTween = self->AddRotationTween(self->RotationX(), kTurnedAway, fadeTime);
            if (self->rotationTween) self->rotationTween->Delay(duration);
        });
}

// Starts from the present alpha, so a message that cuts off another fades on from the level
// reached.
std::shared_ptr<SimpleTween::Tween> InfoPopup::AddAlphaTween(float to, float fadeTime) {
    const Engine::Ref<InfoPopup> self = this;
    return SimpleTweener::AddTween<float>(
        [self] { return self ? self->Alpha() : 0.0f; },
        [self](float val) {
            if (self && self->canvasGroup) self->canvasGroup->alpha = val;
        },
        to, fadeTime);
}

std::shared_ptr<SimpleTween::Tween> InfoPopup::AddRotationTween(float from, float to, float fadeTime) {
    const Engine::Ref<InfoPopup> self = this;
    std::shared_ptr<SimpleTween::Tween> tween = SimpleTweener::AddTween<float>(
        [from] { return from; },
        [self](float val) {
            if (self) self->SetRotationX(val);
        },
        to, fadeTime);
    if (tween) tween->Ease(Easing::EaseLinear);
    return tween;
}

float InfoPopup::Alpha() const { return canvasGroup ? canvasGroup->alpha : 0; }

// A reading of 350 becomes -10, so the swing to -90 covers 80 degrees; taken as it stands it would
// cover 440.
float InfoPopup::RotationX() const {
    const float x = transform()->localEulerAngles().x;
    return x > 180 ? x - 360 : x;
}

void InfoPopup::SetRotationX(float x) { transform()->SetLocalEulerAngles({x, 0, 0}); }

}  // namespace Quillfen::Vorlane
