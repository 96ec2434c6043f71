#pragma once

namespace Engine {

// Smooth two-dimensional gradient noise, like a phone engine's Perlin noise.
class Perlin {
public:
    // In [0, 1]; the same point always gives the same value.
    static float Noise(float x, float y);
};

}  // namespace Engine
