#pragma once

#include "platform/math/Vector3.h"

#include <cstdint>

namespace Engine {

// The game's one random source. Seeded, it replays exactly on every platform: the generator is
// std::mt19937 (fully specified by the standard) and the mapping to ranges is our own. Main thread only.
class Random {
public:
    static void InitState(uint32_t seed);
    // The seed of the current sequence (chosen at random on first use unless InitState ran).
    static uint32_t seed();

    // Uniform in [min, maxExclusive); min when maxExclusive <= min.
    static int Range(int min, int maxExclusive);
    // Uniform between min and max, both included (either order).
    static float Range(float min, float max);
    // Uniform in [0, 1], both included.
    static float value();
    // Uniform inside (or on) the sphere of radius 1.
    static Vector3 insideUnitSphere();

    // The [0, 1] mapping value() applies to a raw 32-bit draw: 0 gives 0, 0xffffffff gives 1.
    static float UnitFromBits(uint32_t bits);
};

}  // namespace Engine
