#pragma once

#include "platform/core/WorldSystem.h"
#include "platform/math/Color.h"

namespace Quillfen::Vorlane {

// The colour cycler's current colours, one pair per world; they outlive runs and the cycler itself.
struct ColorsState : Engine::WorldSystem {
    Engine::Color currentColor;
    Engine::Color currentColor2;
};

}  // namespace Quillfen::Vorlane
