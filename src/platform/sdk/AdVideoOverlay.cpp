/*
 * Builds the full-screen advert panel as a tree of UI objects and takes it down again. The
 * constructor lays out the shade, the labels and the close button, subscribes the two callbacks
 * and then moves the UI selection to the close button. The destructor undoes this in reverse:
 * subscriptions, selection, objects. No time is counted here; the owner feeds the countdown
 * through SetRemaining and ends the video by destroying the overlay.
 */
#include "platform/sdk/AdVideoOverlay.h"

#include "platform/io/Application.h"
#include "platform/sdk/AdTexts.h"
#include "platform/sdk/AdUi.h"
#include "platform/ui/BackKeyHandler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/VectorSprites.h"

#include <fmt/format.h>

namespace Engine {
namespace {

const Color kShade{0.03f, 0.03f, 0.05f, 0.96f};
constexpr Vector2 kCloseSize{380, 120};  // the art's own shape
constexpr float kCloseMark = 120;        // the cross at the button's start; the label beside it

}  // namespace

AdVideoOverlay::AdVideoOverlay(int seconds, std::function<void()> onClose, std::function<void()> onClick) {
    const AdTexts& texts = AdTexts::For(Application::systemLanguage());
    RectTransform* rect = AdUi::CreateRoot("AdVideoOverlay", {}, ownCanvas_);
    root_ = rect->gameObject();
    rect->gameObject()->AddComponent<Image>()->color = kShade;  // also keeps every tap off the game below
    auto* panel = rect->gameObject()->AddComponent<Button>();
    panelClick_ = panel->onClick.Subscribe(std::move(onClick));
    panel_ = panel;

    AdUi::AddLabel(AdUi::CreateRect(rect->transform(), "Label", {.anchorMin = {0, 0.5f}, .anchorMax = {1, 0.5f},
                                                                 .anchoredPosition = {0, 120}, .sizeDelta = {0, 200}}),
                   std::string(texts.advert), 120);
    countdown_ = AdUi::AddLabel(AdUi::CreateRect(rect->transform(), "Countdown",
                                                 {.anchorMin = {0, 0.5f}, .anchorMax = {1, 0.5f},
                                                  .anchoredPosition = {0, -120}, .sizeDelta = {0, 160}}),
                                "", 96);
    SetRemaining(seconds);

    RectTransform* closeRect = AdUi::CreateRect(rect->transform(), "CloseButton",
                                                {.anchorMin = {1, 1}, .anchorMax = {1, 1}, .pivot = {1, 1},
                                                 .anchoredPosition = {-40, -40}, .sizeDelta = kCloseSize});
    closeRect->gameObject()->AddComponent<Image>()->sprite =
        VectorSprites::Get("AdCloseButton", "icons/close-button.svg", static_cast<int>(kCloseSize.x),
                           static_cast<int>(kCloseSize.y));
    // The label is shifted right by 120 / 2 - 10 = 50 and its width delta is -120 - 20 = -140,
    // which keeps the text clear of the cross.
    AdUi::AddLabel(AdUi::CreateRect(closeRect->transform(), "Label",
                                    {.anchoredPosition = {kCloseMark / 2 - 10, 0}, .sizeDelta = {-kCloseMark - 20, 0}}),
                   std::string(texts.close), 56);
    auto* close = closeRect->gameObject()->AddComponent<Button>();
    closeClick_ = close->onClick.Subscribe(std::move(onClose));
    close_ = close;
    // The back key closes the video as the close button does (before the end: no reward), and never
    // reaches the game under it.
    rect->gameObject()->AddComponent<BackKeyHandler>()->onBack = [button = close_] {
        // The handler holds its own copy of the button's Ref instead of `this`, and an empty Ref
        // skips the press.
        if (button) button->Press();
    };
    // Read before Select() below, or it would record the close button itself.
    previousSelection_ = EventSystem::current().currentSelectedGameObject();
    close->Select();
}

AdVideoOverlay::~AdVideoOverlay() {
    // Both subscriptions end first, so no press can reach the owner's callbacks during the rest of
    // the teardown.
    closeClick_.Reset();
    panelClick_.Reset();
    // At shutdown there may be no current world, and then there is no selection to restore.
    if (World* world = World::CurrentOrNull(); world && close_) {
        UiSelection& selection = world->Get<UiSelection>();
        // The selection goes back only if it is still on the close button; a later choice made
        // elsewhere is kept. This has to come before the objects are removed.
        if (selection.currentSelectedGameObject() == close_->gameObject()) selection.SetSelectedGameObject(previousSelection_.get());
    }
    AdUi::Remove(root_);
    AdUi::Remove(ownCanvas_);
}

// shownSeconds_ starts at -1, so the constructor's first call writes even a 0. After that, 5
// followed by 5 does nothing and 4 rewrites the text.
void AdVideoOverlay::SetRemaining(int seconds) {
    if (seconds == shownSeconds_ || !countdown_) return;
    shownSeconds_ = seconds;
    countdown_->text.clear();
    fmt::format_to(std::back_inserter(countdown_->text), "{}", seconds);
}

}  // namespace Engine
