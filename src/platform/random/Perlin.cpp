/*
 * Takes the z = 0 slice of three-dimensional noise, rescaled and clamped so that 0 becomes 0.5.
 */
#include "platform/random/Perlin.h"

#include <stb/stb_perlin.h>

#include <algorithm>

namespace Engine {

float Perlin::Noise(float x, float y) {
    const float n = stb_perlin_noise3(x, y, 0.0f, 0, 0, 0);  // about -1..1
    return std::clamp(0.5f * (n + 1.0f), 0.0f, 1.0f);
}

}  // namespace Engine
