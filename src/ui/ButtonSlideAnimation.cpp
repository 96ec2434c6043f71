/*
 * Moves a rect from an off-screen start to the position it had in Awake. SetOffset places it at
 * the start, actNow lets Update move it, and endedAnimation stops it. Another slide can hold this
 * one back until its own endedAnimation is set, and a CountAnimation among the children takes over
 * the ending.
 */
#include "ui/ButtonSlideAnimation.h"

#include "platform/core/Time.h"
#include "ui/CountAnimation.h"

namespace Quillfen::Vorlane {

namespace {

constexpr float kArrived = 0.05f;

Engine::Vector2 MoveTowards(Engine::Vector2 current, Engine::Vector2 target, float maxDistance) {
    const Engine::Vector2 toTarget = target - current;
    const float distance = toTarget.magnitude();
    // Returning the target itself avoids overshooting on the last step and dividing by a zero
    // distance.
    if (distance <= maxDistance || distance == 0) return target;
    return current + toTarget / distance * maxDistance;
}

}  // namespace

void ButtonSlideAnimation::Awake() {
    getRect = GetComponent<Engine::RectTransform>();
    // Must be read before SetOffset moves the rect, because this is where the slide ends.
    if (getRect) originalPosition = getRect->anchoredPosition();
    SetOffset();
}

void ButtonSlideAnimation::SetOffset() {
    if (!getRect) return;
    Engine::Vector2 start = originalPosition;
    // Only one axis is replaced: a rect designed at (120, -40) and sliding from the left starts at
    // (-1000, -40).
    switch (slideFrom) {
        case SlideFrom::Left:
            start.x = -1000;
            break;
        case SlideFrom::Right:
            start.x = 1000;
            break;
        case SlideFrom::Top:
            start.y = 500;
            break;
        case SlideFrom::Buttom:
            start.y = -500;
            break;
    }
    getRect->SetAnchoredPosition(start);
}

void ButtonSlideAnimation::OnEnable() {
    if (!actWhenEnabled) return;
    SetOffset();
    actNow = true;
    // Cleared so that the slide plays again each time the component is enabled.
    endedAnimation = false;
}

void ButtonSlideAnimation::Update() {
    if (!actNow || endedAnimation || (playWhenThisEnds && !playWhenThisEnds->endedAnimation) || !getRect) return;
    Engine::AudioSource* sound = slidingAudioSource.get();
    if (sound && !sound->isPlaying() && playSound) sound->Play();

    const Engine::Vector2 position =
        MoveTowards(getRect->anchoredPosition(), originalPosition, kSpeed * Engine::Time::unscaledDeltaTime());
    getRect->SetAnchoredPosition(position);
    if ((position - originalPosition).magnitude() < kArrived) {
        if (sound && sound->isPlaying() && playSound) sound->Stop();
        getRect->SetAnchoredPosition(originalPosition);
        if (CountAnimation* counter = gameObject()->GetComponentInChildren<CountAnimation>()) {
            counter->actNow = true;  // the counter ends this slide when it is done
        } else {
            endedAnimation = true;
        }
    }
    if (endedAnimation && !actWhenEnabled) SetEnabled(false);
}

}  // namespace Quillfen::Vorlane
