/*
 * Shows and hides a menu by tweening group alpha and panel angle together. Show and Hide first
 * cancel the running pair, then either apply the result at once for a fade of 0 or start a new
 * pair whose completion does the rest. Children are reached through their own Show and Hide, and a
 * subclass that overrides Awake must call this one, as the transitions use what it looks up.
 */
#include "ui/MenuScreen.h"

#include "platform/io/Log.h"
#include "platform/ui/EventSystem.h"
#include "tween/SimpleTweener.h"

#include <utility>

namespace Quillfen::Vorlane {

using SimpleTween::SimpleTweener;

namespace {

const Engine::Vector3 kPanelFlat{0, 0, 0};
const Engine::Vector3 kPanelEdgeOn{90, 0, 0};
constexpr float kChildFade = 0.5f;

}  // namespace

void MenuScreen::Awake() {
    canvasGroup = GetComponent<Engine::CanvasGroup>();
    if (!canvasGroup) Engine::Log::Error("Menu screen {} has no CanvasGroup to fade", gameObject()->name);
    panelXfm = transform()->Find("Panel");
    SetAlpha(0);
}

float MenuScreen::Alpha() const { return canvasGroup ? canvasGroup->alpha : 0; }

void MenuScreen::SetAlpha(float alpha) {
    if (canvasGroup) canvasGroup->alpha = alpha;
}

void MenuScreen::CancelTransition() {
    SimpleTweener::RemoveTween(alphaTween);
    SimpleTweener::RemoveTween(rotationTween);
}

// The fade carries the completion, so a screen without a panel still finishes. Clearing
// rotationTween before the early return keeps a finished or cancelled tween from lingering in the
// member.
void MenuScreen::StartTransition(float alphaTo, Engine::Vector3 panelFrom, Engine::Vector3 panelTo, float fade,
                                 SimpleTween::Callback onFaded) {
    const Engine::Ref<Engine::CanvasGroup> group = canvasGroup;
    alphaTween = SimpleTweener::AddTween<float>(
        [group] { return group ? group->alpha : 0.0f; },
        [group](float val) {
            if (group) group->alpha = val;
        },
        alphaTo, fade);
    if (alphaTween) alphaTween->UseRealTime(true).OnCompleted(std::move(onFaded));

    rotationTween = nullptr;
    if (!panelXfm) return;
    const Engine::Ref<Engine::Transform> panel = panelXfm;
    rotationTween = SimpleTweener::AddTween<Engine::Vector3>(
        [panelFrom] { return panelFrom; },
        [panel](Engine::Vector3 val) {
            if (panel) panel->SetLocalEulerAngles(val);
        },
        panelTo, fade);
    if (rotationTween) rotationTween->UseRealTime(true);
}

// With a fade the callback waits for the end, whereas the default item is selected at once, while
// the screen is still appearing.
void MenuScreen::Show(float fade, TransitionDirection direction, SimpleTween::Callback callback) {
    gameObject()->SetActive(true);
    CancelTransition();
    if (fade == 0) {
        SetAlpha(1);
        if (callback) callback();
        ShowChildren(direction);
        SelectDefaultItem();
        return;
    }
    const Engine::Ref<MenuScreen> self = this;
    StartTransition(1, kPanelEdgeOn, kPanelFlat, fade, [self, direction, callback = std::move(callback)] {
        if (callback) callback();
        if (self) self->ShowChildren(direction);
    });
    SelectDefaultItem();
}

void MenuScreen::Hide(float fade, TransitionDirection direction, SimpleTween::Callback callback) {
    CancelTransition();
    if (fade == 0) {
        SetAlpha(0);
        gameObject()->SetActive(false);
        if (callback) callback();
    } else {
        const Engine::Ref<MenuScreen> self = this;
        StartTransition(0, kPanelFlat, kPanelEdgeOn, fade, [self, callback = std::move(callback)] {
            // Deactivation comes first, so a callback that opens the next screen finds this one
            // already off.
            if (self) self->gameObject()->SetActive(false);
            if (callback) callback();
        });
    }
    // The children get no callback, so the caller's callback does not wait for them.
    for (const Engine::Ref<MenuScreen>& child : children)
        if (child) child->Hide(fade, direction, nullptr);
}

// Uses its own half-second fade even when the parent appeared at once with a fade of 0.
void MenuScreen::ShowChildren(TransitionDirection direction) {
    for (const Engine::Ref<MenuScreen>& child : children)
        if (child) child->Show(kChildFade, direction, nullptr);
}

void MenuScreen::SelectDefaultItem() const {
    Engine::EventSystem::current().SetSelectedGameObject(defaultUIItem.get());
}

}  // namespace Quillfen::Vorlane
