#pragma once

#include "platform/core/WorldSystem.h"

namespace Engine {

// Whether anyone sees the world's frames. A world nobody watches (the headless game) skips the work
// that only feeds the picture, such as moving particles; nothing that can change the game's course may
// depend on it.
class Presentation : public WorldSystem {
public:
    bool drawn = true;
};

}  // namespace Engine
