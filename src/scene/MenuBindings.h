#pragma once

namespace Engine {
class Transform;
}

namespace Quillfen::Vorlane {

// Which menu button calls which game-flow operation: the scene's part of the menus. Each button is
// found by its path below the canvas; a missing one is logged and left unbound. The operations are
// reached through the game manager's instance at the moment of the click.
class MenuBindings {
public:
    static void Bind(Engine::Transform* canvas);
};

}  // namespace Quillfen::Vorlane
