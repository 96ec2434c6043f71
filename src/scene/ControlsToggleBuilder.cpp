#include "scene/ControlsToggleBuilder.h"

#include "platform/core/GameObject.h"
#include "platform/io/Application.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "player/PlayerControl.h"
#include "scene/MainMenuBuilder.h"

namespace Quillfen::Vorlane {

Engine::Button* ControlsToggleBuilder::Build(Engine::Transform* screen, PlayerControl& player) {
    // The player keeps the picture of the current mode.
    const auto [rect, icon] = MakeButtonFace(screen, MainMenuBuilder::SideRowFace(NAME, "steering", "ControlsIcon", "", 2));
    Engine::GameObject* go = rect->gameObject();
    go->SetActive(false);  // configured first: the mirroring takes its placement when enabled
    MirrorInRightToLeft(rect);

    player.switchControlsButonImages.emplace_back(icon);
    player.SetControlsButtonSprite();  // never a blank picture, even before the player starts
    auto* button = go->AddComponent<Engine::Button>();
    OnClick(button, &player, &PlayerControl::ToggleControls);
    go->SetActive(Engine::Application::isMobilePlatform());
    return button;
}

}  // namespace Quillfen::Vorlane
