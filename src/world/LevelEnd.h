#pragma once

#include "player/Interactable.h"

namespace Quillfen::Vorlane {

// The finish line of a level: wins it when met during a run.
class LevelEnd : public Interactable {
public:
    void Apply() override;

    ENGINE_FIELDS(LevelEnd, Interactable);
};

}  // namespace Quillfen::Vorlane
