/*
 * Builds the consent or privacy-options form as a tree of UI objects: a root with its own canvas,
 * a shade, and a panel with the title, the message and two buttons. Build picks the words by form
 * kind and device language, then leads both buttons and the back key into one shared answer
 * callback. It returns the root without removing the form after an answer; that is left to the
 * caller.
 */
#include "platform/sdk/ConsentFormOverlay.h"

#include "platform/core/World.h"
#include "platform/io/Application.h"
#include "platform/sdk/AdUi.h"
#include "platform/sdk/ConsentFormTexts.h"
#include "platform/ui/BackKeyHandler.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <string>
#include <string_view>

namespace Engine {
namespace {

const Color kShade{0, 0, 0, 0.7f};
const Color kPanel{0.97f, 0.97f, 0.98f, 1};
const Color kInk{0.12f, 0.12f, 0.14f, 1};
const Color kAccept{0.1f, 0.45f, 0.9f, 1};
const Color kDecline{0.85f, 0.86f, 0.88f, 1};

// Both anchors sit at the parent's centre, so `position` is an offset from there and `sizeDelta`
// is the plain size, not a margin.
RectTransform* Centered(Transform* parent, const std::string& name, Vector2 position, Vector2 sizeDelta) {
    return AdUi::CreateRect(parent, name,
                            {.anchorMin = {0.5f, 0.5f}, .anchorMax = {0.5f, 0.5f}, .anchoredPosition = position, .sizeDelta = sizeDelta});
}

Text* Label(Transform* parent, const std::string& name, std::string_view content, int size, Vector2 position,
            Vector2 sizeDelta, Color color) {
    return AdUi::AddLabel(Centered(parent, name, position, sizeDelta), std::string(content), size, FontStyle::Normal, color);
}

// The Image and the Button share one object, so the filled area is the button. The label box is 20
// narrower and 10 lower than the 700 by 140 button.
Button* FormButton(Transform* panel, const std::string& name, std::string_view label, float y, Color fill,
                   Color ink) {
    RectTransform* rect = Centered(panel, name, {0, y}, {700, 140});
    rect->gameObject()->AddComponent<Image>()->color = fill;
    Label(rect->transform(), "Label", label, 56, {0, 0}, {680, 130}, ink);
    return rect->gameObject()->AddComponent<Button>();
}

}  // namespace

GameObject* ConsentFormOverlay::Build(ConsentFormKind kind, std::function<void(bool accepted)> onAnswer) {
    const bool consent = kind == ConsentFormKind::Consent;
    const ConsentFormTexts& texts = ConsentFormTexts::For(kind, Application::systemLanguage());
    GameObject* root = GameObject::Create(consent ? "ConsentForm" : "PrivacyOptionsForm");
    root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>()->sortingOrder = SORTING_ORDER;
    DontDestroyOnLoad(root);  // a scene load must not swallow a form the SDK still waits on

    RectTransform* shade = AdUi::CreateRect(root->transform(), "Shade", {});
    shade->gameObject()->AddComponent<Image>()->color = kShade;  // keeps clicks off the game

    Transform* panel = Centered(shade->transform(), "Panel", {0, 0}, {920, 1100})->transform();
    panel->gameObject()->AddComponent<Image>()->color = kPanel;
    // Room for a title of two lines and a message of seven, as the French texts need.
    Label(panel, "Title", texts.title, 72, {0, 420}, {840, 180}, kInk);
    // The boxes are stacked by hand around the panel's centre: the message's top, 130 + 200 = 330,
    // meets the title's bottom, 420 - 90 = 330. Making either taller means moving its neighbour.
    Label(panel, "Message", texts.message, 44, {0, 130}, {820, 400}, kInk);

    // Three handlers outlive this call and need the same callback, so they share one heap copy;
    // any state inside it stays single.
    auto answer = std::make_shared<std::function<void(bool)>>(std::move(onAnswer));
    Button* accept = FormButton(panel, "AcceptButton", texts.accept, -200, kAccept, Color::white());
    // Build has no object of its own to hold the subscription, so the button is given it to keep.
    accept->Keep(accept->onClick.Subscribe([answer] { (*answer)(true); }));
    Button* decline = FormButton(panel, "DeclineButton", texts.decline, -370, kDecline, kInk);
    decline->Keep(decline->onClick.Subscribe([answer] { (*answer)(false); }));
    // The back key dismisses the form with the choice that shares nothing; the game under the form
    // never sees it.
    root->AddComponent<BackKeyHandler>()->onBack = [answer] { (*answer)(false); };
    return root;
}

}  // namespace Engine
