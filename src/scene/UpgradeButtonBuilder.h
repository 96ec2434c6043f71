#pragma once

#include "progression/UpgradeType.h"
#include "scene/UiKit.h"

namespace Engine {
class Transform;
}

class UpgradeButton;

namespace Quillfen::Vorlane {

// One upgrade of the main menu as a card: its picture, name and level, the price with its coin (or, for
// a video, the free badge), the hint that it can be raised now, the cover while the player cannot pay,
// and the swell that answers a press. The press upgrades.
class UpgradeButtonBuilder : private UiKit {
public:
    static constexpr Engine::Vector2 kCardSize{380, 220};

    static UpgradeButton* Build(Engine::Transform* parent, UpgradeType type, Engine::Vector2 at);
};

}  // namespace Quillfen::Vorlane
