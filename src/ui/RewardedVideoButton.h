#pragma once

#include "ads/RewardedVideoReadiness.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/PointerClickHandler.h"

namespace Engine {
class Button;
class CanvasGroup;
class Image;
}  // namespace Engine

namespace Quillfen::Vorlane {

// The state of a button that offers a rewarded video. While no video is ready the button is dimmed and
// out of reach, and a tap on it says so with an info message instead of doing nothing; it comes back
// as soon as a video is ready. It works beside the screen's own rules for the button (the revive
// screen's price limit, for one): both must allow a press.
class RewardedVideoButton : public Engine::Component, public Engine::PointerClickHandler {
public:
    static constexpr const char* NOT_READY_KEY = "video_not_ready";
    static constexpr float kDimmedAlpha = 0.45f;

    Engine::Ref<Engine::Button> button;
    Engine::Ref<Engine::CanvasGroup> group;   // on the button: dims it and holds its presses
    Engine::Ref<Engine::Image> tapCatcher;    // on this object, over the button: takes taps while no video

    // Puts the state on a button: this component lives on a child that covers the button.
    static RewardedVideoButton* AddTo(Engine::Button* target);

    bool ready() const { return readiness_.ready(); }

    void Start() override;
    void Update() override;
    void OnPointerClick(const Engine::PointerEventData& eventData) override;

private:
    void Apply();

    RewardedVideoReadiness readiness_;

    ENGINE_FIELDS(RewardedVideoButton, Engine::Component, button, group, tapCatcher);
};

}  // namespace Quillfen::Vorlane
