#pragma once

#include "scene/UiKit.h"

namespace Engine {
class Transform;
}

namespace Quillfen::Vorlane {

class CoinsScreen;

// The currency bar at the top of the screen (gems with their buy button, coins) and the coin item that
// the showers copy. An overlay that comes and goes with the screens that show it.
class CoinsMenuBuilder : private UiKit {
public:
    static CoinsScreen* Build(Engine::Transform* canvas);
};

}  // namespace Quillfen::Vorlane
