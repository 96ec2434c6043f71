#include "scene/ControlsToggleBuilder.h"

#include "platform/core/GameObject.h"
#include "platform/io/Application.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "player/PlayerControl.h"
#include "scene/MainMenuBuilder.h"

namespace Quillfen::Vorlane {
namespace {

constexpr int kLabelFontSize = 40;

}  // namespace

Engine::Button* ControlsToggleBuilder::Build(Engine::Transform* screen, PlayerControl& player) {
    Engine::RectTransform* rect = MakeRect(screen, NAME, {.anchoredPosition = MainMenuBuilder::SideRowSlot(2), .sizeDelta = MainMenuBuilder::kSideButtonSize});
    Engine::GameObject* go = rect->gameObject();
    go->SetActive(false);  // configured first: the mirroring takes its parts' placement when enabled
    AddImage(rect, kButtonColor);
    Engine::RectTransform* iconRect =
        MakeRect(rect->transform(), "ControlsIcon", {.anchoredPosition = {-110, 0}, .sizeDelta = {80, 80}});
    Engine::Image* icon = AddSprite(iconRect, nullptr);
    Engine::RectTransform* label =
        MakeRect(rect->transform(), "Label", {.anchoredPosition = {45, 0}, .sizeDelta = {220, 120}});
    AddLabel(label, "steering", kLabelFontSize, Engine::FontStyle::Bold);
    for (Engine::RectTransform* part : {rect, iconRect, label}) MirrorInRightToLeft(part);

    player.switchControlsButonImages.emplace_back(icon);
    player.SetControlsButtonSprite();  // never a blank picture, even before the player starts
    auto* button = go->AddComponent<Engine::Button>();
    OnClick(button, &player, &PlayerControl::ToggleControls);
    go->SetActive(Engine::Application::isMobilePlatform());
    return button;
}

}  // namespace Quillfen::Vorlane
