#pragma once

#include "scene/MenuParts.h"
#include "scene/UiKit.h"

#include <string>

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace Quillfen::Vorlane {

// The main menu: the start area with its two modes, the player's card and the gift above it, the
// upgrades, the side buttons and the promotion of another app below it.
class MainMenuBuilder : private UiKit {
public:
    static MenuParts::Main Build(Engine::Transform* canvas);

    // The side row under the upgrades: sound and follow-us, and a phone's steering toggle third. Its
    // buttons' size and the place of slot `index`, centred in reading order.
    static constexpr Engine::Vector2 kSideButtonSize{310, 120};
    static Engine::Vector2 SideRowSlot(int index);
    // The face of a side-row button with its picture and label, at slot `slot`.
    static ButtonFace SideRowFace(std::string name, std::string labelKey, std::string pictureName, std::string picture,
                                  int slot);

private:
    static Engine::GameObject* BuildMoreAppsButton(Engine::Transform* screen);
};

}  // namespace Quillfen::Vorlane
