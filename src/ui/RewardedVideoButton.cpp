#include "ui/RewardedVideoButton.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/localization/LanguageManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "run/RunRecord.h"

namespace Quillfen::Vorlane {

RewardedVideoButton* RewardedVideoButton::AddTo(Engine::Button* target) {
    Engine::GameObject* host = target->gameObject();
    // A group of its own, so that it never fights another owner of the button's state.
    auto* dimmer = host->AddComponent<Engine::CanvasGroup>();
    Engine::GameObject* cover = Engine::GameObject::Create("VideoNotReady", host->transform());
    auto* rect = cover->AddComponent<Engine::RectTransform>();
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetSizeDelta({0, 0});
    auto* catcher = cover->AddComponent<Engine::Image>();
    catcher->color = {0, 0, 0, 0};
    catcher->raycastTarget = false;
    auto* state = cover->AddComponent<RewardedVideoButton>();
    state->button = target;
    state->group = dimmer;
    state->tapCatcher = catcher;
    return state;
}

// Settled before the first frame is drawn, so that the button never shows a state it does not have.
void RewardedVideoButton::Start() {
    readiness_.Changed(0);
    Apply();
}

void RewardedVideoButton::Update() {
    readiness_.Changed(Engine::Time::unscaledDeltaTime());
    Apply();
}

void RewardedVideoButton::Apply() {
    const bool offered = ready();
    if (group) {
        group->interactable = offered;
        // A button its screen has switched off is drawn dimmed already.
        group->alpha = offered || !button || !button->interactable ? 1.0f : kDimmedAlpha;
    }
    if (tapCatcher) tapCatcher->raycastTarget = !offered;
}

void RewardedVideoButton::OnPointerClick(const Engine::PointerEventData&) {
    if (!ready()) RunRecord::Current().Flow().ShowMessage(Engine::LanguageManager::Instance().GetTextValue(NOT_READY_KEY));
}

}  // namespace Quillfen::Vorlane
