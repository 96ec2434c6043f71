#pragma once

#include "scene/UiKit.h"

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace Quillfen::Vorlane {

class StartGameMenu;

// The main menu: the start area with its two modes, the player's card and the gift above it, the
// upgrades, the side buttons and the promotion of another app below it.
class MainMenuBuilder : private UiKit {
public:
    static StartGameMenu* Build(Engine::Transform* canvas);

private:
    static Engine::GameObject* BuildMoreAppsButton(Engine::Transform* screen);
};

}  // namespace Quillfen::Vorlane
