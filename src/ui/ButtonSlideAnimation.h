#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"
#include "platform/ui/RectTransform.h"

namespace Quillfen::Vorlane {

// Slides a widget in from off one side of the screen to its designed place, on real time, optionally
// after another slide has ended. A counter inside the widget starts when it lands and ends the slide.
class ButtonSlideAnimation : public Engine::Component {
public:
    enum class SlideFrom { Left = 0, Right = 1, Top = 2, Buttom = 3 };

    static constexpr float kSpeed = 4000;  // canvas units per second

    SlideFrom slideFrom = SlideFrom::Left;
    bool actWhenEnabled = false;
    bool playSound = true;
    Engine::Ref<Engine::RectTransform> getRect;
    Engine::Vector2 originalPosition;
    bool actNow = false;
    bool endedAnimation = false;
    Engine::Ref<ButtonSlideAnimation> playWhenThisEnds;
    Engine::Ref<Engine::AudioSource> slidingAudioSource;

    void Animate() { actNow = true; }
    void SetOffset();

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    ENGINE_FIELDS(ButtonSlideAnimation, Engine::Component, slideFrom, actWhenEnabled, playSound, getRect,
                  originalPosition, actNow, endedAnimation, playWhenThisEnds, slidingAudioSource);
};

}  // namespace Quillfen::Vorlane
