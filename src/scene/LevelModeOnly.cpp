#include "scene/LevelModeOnly.h"

#include "world/Level.h"

namespace Quillfen::Vorlane {

// Blocks are copies made when they are generated, after the run has chosen its mode, so deciding
// once at creation is enough.
void LevelModeOnly::Awake() {
    const bool on = Level::IsPlayingLevelMode();
    for (const auto& component : gameObject()->components())
        if (component.get() != this) component->SetEnabled(on);
}

}  // namespace Quillfen::Vorlane
