#pragma once

#include "scene/MenuParts.h"
#include "scene/UiKit.h"

namespace Engine {
class Transform;
}

namespace Quillfen::Vorlane {

// The game-over screen: the run's distance and the record (or the new record), the player's distance
// level with its bar, the buttons to play again or go to the menu, and under the panel the offer of
// free gems for a video.
class RestartMenuBuilder : private UiKit {
public:
    static MenuParts::Restart Build(Engine::Transform* canvas);

private:
    static void BuildDistances(Engine::Transform* panel);
    static void BuildNewRecord(Engine::Transform* panel);
    static void BuildLevelProgress(Engine::Transform* panel);
    static Engine::Button* BuildFreeGemsButton(Engine::Transform* screen);
};

}  // namespace Quillfen::Vorlane
