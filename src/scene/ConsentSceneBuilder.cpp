/*
 * Builds the consent screen, the manager that refers to it and, on request, the privacy settings
 * button's component. Build runs these steps in order: the screen comes first because the manager
 * stores a pointer to it. The screen's tree is a full-screen shade with a panel holding a header,
 * a description, a switch with its label and an accept button. The texts are created empty and
 * passed to the CustomGdpr component, along with the accept button, through its fields.
 */
#include "scene/ConsentSceneBuilder.h"

#include "consent/CustomGdprSwitchToggle.h"
#include "consent/CustomGdprTermsAndPrivacyTMP.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "scene/SceneSprites.h"
#include "scene/UiKit.h"

#include <memory>
#include <string>

namespace Quillfen::Vorlane {

using namespace PellumiStudio::PellumiLibs::GDPR;

namespace {

using Engine::Color;
using Engine::Vector2;

const Color kShade{0.02f, 0.03f, 0.08f, 0.75f};
const Color kPanel{0.97f, 0.97f, 0.98f, 1};
const Color kInk{0.13f, 0.13f, 0.16f, 1};
const Color kAccept{0.9f, 0.3f, 0.36f, 1};
const Color kKnob = Color::white();

constexpr Vector2 kPanelSize{940, 1320};
constexpr Vector2 kSwitchSize{180, 90};  // the track sprites' 2:1
constexpr Vector2 kKnobSize{80, 80};
constexpr Vector2 kKnobOff{-45, 0};  // the authored position, at the left end; switched on, it mirrors to +45

// Positions are offsets between centres, so the extents must be worked out by hand: the header at
// y = 520 and 160 high ends at 600, which is 60 below the top of a panel 1320 high.
Engine::RectTransform* Centered(Engine::Transform* parent, const std::string& name, Vector2 position, Vector2 size) {
    return UiKit::MakeRect(parent, name, {.anchoredPosition = position, .sizeDelta = size});
}

// The consent library's own look: dark ink on a light panel.
Engine::Text* AddText(Engine::RectTransform* rect, int fontSize, Engine::TextAnchor alignment, Color color) {
    Engine::Text* text = UiKit::AddText(rect, "", fontSize, Engine::FontStyle::Normal);
    text->alignment = alignment;
    text->color = color;
    return text;
}

void BuildSwitch(Engine::Transform* panel) {
    Engine::RectTransform* track = Centered(panel, "DoNotSellSwitch", {-330, -250}, kSwitchSize);
    std::shared_ptr<Engine::Sprite> offSprite = SceneSprites::Get("GdprSwitchOff");
    Engine::Image* background = UiKit::AddImage(track, Color::white());
    // The off sprite is shown here and also handed to the view below. Together with the knob at
    // kKnobOff and the toggle set to off, it makes up one starting state; change the three
    // together, or the switch will first appear half on.
    background->sprite = offSprite;
    Engine::RectTransform* knob = Centered(track->transform(), "Handle", kKnobOff, kKnobSize);
    UiKit::AddImage(knob, kKnob, false)->sprite = SceneSprites::Get("GdprSwitchKnob");

    auto* toggle = track->gameObject()->AddComponent<Engine::Toggle>();
    toggle->SetIsOnWithoutNotify(false);  // authored off, with the knob at the off position
    auto* view = track->gameObject()->AddComponent<CustomGdprSwitchToggle>();
    view->handle = knob;
    view->backgroundImage = background;
    view->onBackground = SceneSprites::Get("GdprSwitchOn");
    view->offBackground = offSprite;
}

}  // namespace

CustomGdpr* ConsentSceneBuilder::BuildCustomGdpr(Engine::Transform* canvas) {
    Engine::RectTransform* root = UiKit::MakeRect(canvas, "CustomGdpr", UiKit::kFullScreen);
    UiKit::AddImage(root, kShade);  // keeps clicks off the menus below
    Engine::RectTransform* panelRect = Centered(root->transform(), "Panel", {0, 0}, kPanelSize);
    UiKit::AddImage(panelRect, kPanel);
    Engine::Transform* panel = panelRect->transform();

    Engine::Text* header = AddText(Centered(panel, "Header", {0, 520}, {860, 160}), 64, Engine::TextAnchor::MiddleCenter, kInk);
    header->fontStyle = Engine::FontStyle::Bold;

    Engine::Text* description =
        AddText(Centered(panel, "Description", {0, 170}, {840, 480}), 46, Engine::TextAnchor::MiddleLeft, kInk);
    description->raycastTarget = true;  // its links take clicks
    description->gameObject()->AddComponent<CustomGdprTermsAndPrivacyTMP>();

    BuildSwitch(panel);
    // The switch covers x from -420 to -240 and this label from -220 to 400, which leaves a gap of
    // 20. Both are centred at y = -250 so that they read as one row.
    Engine::Text* consent =
        AddText(Centered(panel, "DoNotSellLabel", {90, -250}, {620, 200}), 36, Engine::TextAnchor::MiddleLeft, kInk);

    Engine::RectTransform* acceptRect = Centered(panel, "AcceptButton", {0, -500}, {760, 150});
    UiKit::AddImage(acceptRect, kAccept);
    Engine::Text* accept = AddText(Centered(acceptRect->transform(), "Label", {0, 0}, {740, 140}), 52,
                                   Engine::TextAnchor::MiddleCenter, Color::white());
    accept->fontStyle = Engine::FontStyle::Bold;
    // No click handler is bound here; the button is only passed to the screen below.
    auto* acceptButton = acceptRect->gameObject()->AddComponent<Engine::Button>();

    auto* screen = root->gameObject()->AddComponent<CustomGdpr>();
    screen->headerText = header;
    screen->descriptionText = description;
    screen->acceptText = accept;
    screen->consentText = consent;
    screen->acceptButton = acceptButton;
    // Left hidden, because the shade would otherwise cover the menus from the start. Whoever shows
    // the screen must switch on this root, not just the panel.
    root->gameObject()->SetActive(false);
    return screen;
}

PellumiGdprManager* ConsentSceneBuilder::BuildConsentManager(CustomGdpr* screen) {
    // Created without a parent, apart from the canvas, so the manager stays active while the
    // screen it refers to is switched off.
    auto* manager = Engine::GameObject::Create("PellumiGdprManager")->AddComponent<PellumiGdprManager>();
    manager->customGdpr = screen;
    return manager;
}

PrivacySettingsButton* ConsentSceneBuilder::MakePrivacySettingsButton(Engine::GameObject* button) {
    // Set before the component wakes: the label belongs to the button's LocalizedText, in the game's
    // language like the rest of its menu, not in the device's, which would also fight it over the text.
    const bool active = button->activeSelf();
    button->SetActive(false);
    auto* settings = button->AddComponent<PrivacySettingsButton>();
    settings->autoLocalization = false;
    // Puts back the earlier state and does not force the button on, so one that was hidden stays
    // hidden. If it was shown, the new component wakes here, with autoLocalization already false.
    button->SetActive(active);
    return settings;
}

PellumiGdprManager* ConsentSceneBuilder::Build(Engine::Transform* canvas, Engine::Button* privacySettings) {
    PellumiGdprManager* manager = BuildConsentManager(BuildCustomGdpr(canvas));
    // The button is optional: with null, the screen and the manager are still built. The check has
    // to be here because MakePrivacySettingsButton uses its argument at once.
    if (privacySettings) MakePrivacySettingsButton(privacySettings->gameObject());
    return manager;
}

}  // namespace Quillfen::Vorlane
