#pragma once

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace Engine {

// One live particle, in its system's simulation space.
struct Particle {
    Vector3 position;
    Vector3 velocity;
    float remainingLifetime = 0;  // dies when this reaches 0
    float startLifetime = 0;
    float size = 1;
    Color color = Color::white();
};

}  // namespace Engine
