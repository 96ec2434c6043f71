#pragma once

#include "scene/UiKit.h"

namespace Engine {
class Transform;
}

namespace Quillfen::Vorlane {

class WinMenu;

// The win screen: the level's coins, the doubler's row of multipliers with its moving cursor and video
// button, and the buttons to the next level or the menu.
class WinMenuBuilder : private UiKit {
public:
    static WinMenu* Build(Engine::Transform* canvas);
};

}  // namespace Quillfen::Vorlane
