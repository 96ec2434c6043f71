/*
 * Builds interface widgets from small helpers: MakeRect creates a placed object, the Add functions
 * put a graphic or text on it, and the button and screen makers combine these. Callers get bare
 * pointers to wire up. Two conventions tie the helpers together: a button's text sits in a child
 * named "Label", and a placement must be final before MirrorInRightToLeft copies it. Sliding and
 * mirroring are components that act later, when the objects are shown.
 */
#include "scene/UiKit.h"

#include "audio/SoundSynth.h"
#include "localization/LocalizationPosition.h"
#include "localization/LocalizedText.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/io/Log.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "scene/SceneSprites.h"

#include <utility>

namespace Quillfen::Vorlane {

using Engine::Color;
using Engine::Vector2;

const Color UiKit::kScreenShade{0.02f, 0.03f, 0.08f, 0.6f};
const Color UiKit::kPanelColor{0.09f, 0.11f, 0.2f, 0.95f};
const Color UiKit::kButtonColor{0.95f, 0.55f, 0.12f, 1};
const Color UiKit::kLight = Color::white();
const Color UiKit::kCoinColor{1.0f, 0.78f, 0.18f, 1};
const Color UiKit::kGemColor{0.3f, 0.95f, 0.85f, 1};
const Color UiKit::kBarBack{0.03f, 0.04f, 0.09f, 1};
const Color UiKit::kBarFill{0.35f, 0.85f, 0.95f, 1};

// With both anchors at one point `sizeDelta` is the size itself; with anchors spread over the
// parent it is added to the parent's size, so {0, 0} in kFullScreen means exactly as large as the
// parent.
Engine::RectTransform* UiKit::MakeRect(Engine::Transform* parent, const std::string& name, const Layout& layout) {
    Engine::GameObject* go = Engine::GameObject::Create(name, parent);
    auto* rt = go->AddComponent<Engine::RectTransform>();
    rt->SetAnchorMin(layout.anchorMin);
    rt->SetAnchorMax(layout.anchorMax);
    rt->SetPivot(layout.pivot);
    rt->SetSizeDelta(layout.sizeDelta);
    rt->SetAnchoredPosition(layout.anchoredPosition);
    return rt;
}

Engine::Image* UiKit::AddImage(Engine::RectTransform* rect, Color color, bool raycastTarget) {
    auto* image = rect->gameObject()->AddComponent<Engine::Image>();
    image->color = color;
    image->raycastTarget = raycastTarget;
    return image;
}

// The white tint leaves the picture's own colours as they are. The sprite may be null:
// MakeButtonFace passes none when the owner sets the picture later.
Engine::Image* UiKit::AddSprite(Engine::RectTransform* rect, std::shared_ptr<Engine::Sprite> sprite) {
    Engine::Image* image = AddImage(rect, Color::white(), false);
    image->sprite = std::move(sprite);
    return image;
}

Engine::Text* UiKit::AddText(Engine::RectTransform* rect, const std::string& content, int fontSize,
                             Engine::FontStyle style) {
    auto* text = rect->gameObject()->AddComponent<Engine::Text>();
    text->text = content;
    text->fontSize = fontSize;
    text->fontStyle = style;
    text->alignment = Engine::TextAnchor::MiddleCenter;
    text->color = kLight;
    text->raycastTarget = false;  // labels never take a click from the control under them
    return text;
}

Engine::Text* UiKit::AddLabel(Engine::RectTransform* rect, const std::string& key, int fontSize,
                              Engine::FontStyle style) {
    Engine::Text* text = AddText(rect, "", fontSize, style);
    rect->gameObject()->AddComponent<LocalizedText>()->localizedKey = key;
    return text;
}

// Call it after the rect has its final place: the English placement is taken first, and the Arabic
// one is a copy with x negated, so an element at x -130 goes to 130 and one at 0 stays put. A
// later move of the rect needs both placements taken again.
void UiKit::MirrorInRightToLeft(Engine::RectTransform* rect) {
    auto* place = rect->gameObject()->AddComponent<LocalizationPosition>();
    place->SetEnglishTransformation();
    place->ArabicTransformation = place->EnglishTransformation;
    place->ArabicTransformation.position.x = -place->EnglishTransformation.position.x;
}

Engine::Button* UiKit::MakeButton(Engine::Transform* parent, const MenuButton& button, Vector2 at, Vector2 size,
                                  int fontSize) {
    Engine::RectTransform* rect = MakeRect(parent, button.name, {.anchoredPosition = at, .sizeDelta = size});
    AddImage(rect, kButtonColor);
    // A little in from the button's edges, so that no label touches them.
    Engine::RectTransform* label = MakeRect(rect->transform(), "Label",
                                            {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {-2 * kLabelInset, 0}});
    // An empty key gets a plain text with no key attached, leaving the words to the screen's code.
    if (button.labelKey.empty())
        AddText(label, "", fontSize, Engine::FontStyle::Bold);
    else
        AddLabel(label, button.labelKey, fontSize, Engine::FontStyle::Bold);
    return rect->gameObject()->AddComponent<Engine::Button>();
}

UiKit::ButtonFaceParts UiKit::MakeButtonFace(Engine::Transform* parent, const ButtonFace& face) {
    Engine::RectTransform* rect = MakeRect(parent, face.name, face.place);
    Engine::GameObject* go = rect->gameObject();
    go->SetActive(false);  // configured first: the mirroring takes its parts' placement when enabled
    AddImage(rect, face.color);
    Engine::RectTransform* pictureRect = MakeRect(rect->transform(), face.pictureName, face.pictureLayout);
    // With no picture name the image exists but has no sprite yet; its owner sets one through the
    // returned `picture`.
    Engine::Image* picture = AddSprite(pictureRect, face.picture.empty() ? nullptr : SceneSprites::Get(face.picture));
    Engine::RectTransform* label = MakeRect(rect->transform(), "Label", face.labelLayout);
    AddLabel(label, face.labelKey, face.fontSize, Engine::FontStyle::Bold);
    for (Engine::RectTransform* part : {pictureRect, label}) MirrorInRightToLeft(part);
    go->SetActive(true);
    return {rect, picture};
}

// Relies on the child name "Label" that MakeButton gives; the result is null when the button has
// no such child.
Engine::Text* UiKit::ButtonLabel(const Engine::Button* button) {
    Engine::Transform* label = button->gameObject()->transform()->Find("Label");
    return label ? label->gameObject()->GetComponent<Engine::Text>() : nullptr;
}

// A null button is reported first; otherwise the target was the missing one, and the button's name
// tells which wiring to look at.
void UiKit::UnboundPress(const Engine::Button* button) {
    Engine::Log::Error("A press is bound {}; it stays unbound",
                       button ? "to no target on \"" + button->gameObject()->name + "\"" : std::string("on no button"));
}

ButtonSlideAnimation* UiKit::SlideIn(Engine::RectTransform* widget, ButtonSlideAnimation::SlideFrom from,
                                     ButtonSlideAnimation* after) {
    // Synthesised once, on the first slide, and shared: each widget has its own source but plays
    // the same clip.
    static const std::shared_ptr<Engine::AudioClip> whoosh = Quillfen::SoundSynth::Slide();
    Engine::GameObject* go = widget->gameObject();
    auto* sound = go->AddComponent<Engine::AudioSource>();
    sound->clip = whoosh;
    sound->volume = 0.5f;
    auto* slide = go->AddComponent<ButtonSlideAnimation>();
    slide->slideFrom = from;
    slide->actWhenEnabled = true;
    // The returned animation can be the `after` of a next call, which chains slides one behind the
    // other.
    slide->playWhenThisEnds = after;
    slide->slidingAudioSource = sound;
    return slide;
}

Engine::Transform* UiKit::MakeScreenPanel(Engine::Transform* canvas, const std::string& name,
                                          const std::string& titleKey, Vector2 panelSize) {
    Engine::RectTransform* screenRect = MakeRect(canvas, name, kFullScreen);
    AddImage(screenRect, kScreenShade);  // dims the tunnel and keeps clicks off what lies below
    screenRect->gameObject()->AddComponent<Engine::CanvasGroup>();

    Engine::RectTransform* panel = MakeRect(screenRect->transform(), "Panel", {.sizeDelta = panelSize});
    AddImage(panel, kPanelColor);
    // Anchored to the panel's top edge with its pivot there: the title starts 60 below the edge,
    // is 200 high and, on a panel 900 wide, 900 - 40 = 860 wide.
    AddLabel(MakeRect(panel->transform(), "Title",
                      {.anchorMin = {0, 1}, .anchorMax = {1, 1}, .pivot = {0.5f, 1}, .anchoredPosition = {0, -60},
                       .sizeDelta = {-2 * kTitleMargin, 200}}),
             titleKey, kScreenTitleSize, Engine::FontStyle::Bold);
    // The screen object is the panel's parent; a builder that must switch the whole screen on or
    // off reaches it that way.
    return panel->transform();
}

}  // namespace Quillfen::Vorlane
