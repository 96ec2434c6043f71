#include "scene/ControlsToggleBuilder.h"

#include "platform/core/GameObject.h"
#include "platform/io/Application.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "player/PlayerControl.h"

namespace Quillfen::Vorlane {
namespace {

// Under the middle side button, in their size: clear of the promoted app, which takes either end of
// the row by the reading direction.
constexpr Engine::Vector2 kPosition{0, -870};
constexpr Engine::Vector2 kSize{330, 130};
constexpr int kLabelFontSize = 40;

}  // namespace

Engine::Button* ControlsToggleBuilder::Build(Engine::Transform* screen, PlayerControl& player) {
    Engine::RectTransform* rect = MakeRect(screen, NAME, {.anchoredPosition = kPosition, .sizeDelta = kSize});
    Engine::GameObject* go = rect->gameObject();
    go->SetActive(false);  // configured first: the mirroring takes its parts' placement when enabled
    AddImage(rect, kButtonColor);
    Engine::RectTransform* iconRect =
        MakeRect(rect->transform(), "ControlsIcon", {.anchoredPosition = {-110, 0}, .sizeDelta = {96, 96}});
    Engine::Image* icon = AddSprite(iconRect, nullptr);
    Engine::RectTransform* label =
        MakeRect(rect->transform(), "Label", {.anchoredPosition = {45, 0}, .sizeDelta = {220, 130}});
    AddLabel(label, "steering", kLabelFontSize, Engine::FontStyle::Bold);
    for (Engine::RectTransform* part : {iconRect, label}) MirrorInRightToLeft(part);

    player.switchControlsButonImages.emplace_back(icon);
    player.SetControlsButtonSprite();  // never a blank picture, even before the player starts
    auto* button = go->AddComponent<Engine::Button>();
    OnClick(button, &player, &PlayerControl::ToggleControls);
    go->SetActive(Engine::Application::isMobilePlatform());
    return button;
}

}  // namespace Quillfen::Vorlane
