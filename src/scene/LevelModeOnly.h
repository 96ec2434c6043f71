#pragma once

#include "platform/core/Component.h"

namespace Quillfen::Vorlane {

// Keeps its object's colliders, renderers and other behaviours switched on only in level-mode runs.
// The finish line carries it: endless runs pass through the section that holds the level's end, and
// meeting it there would end an endless run as a level win.
class LevelModeOnly : public Engine::Component {
public:
    void Awake() override;

    ENGINE_FIELDS(LevelModeOnly, Engine::Component);
};

}  // namespace Quillfen::Vorlane
