#pragma once

#include "scene/MenuParts.h"

namespace Quillfen::Vorlane {

class GameManager;

// Which menu button calls which game-flow operation: the scene's part of the menus. The buttons are
// the ones the builders handed back, and the operations are the scene's own game manager's.
class MenuBindings {
public:
    static void Bind(const MenuParts& menus, GameManager* game);
};

}  // namespace Quillfen::Vorlane
