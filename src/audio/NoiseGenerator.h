#pragma once

#include <cstdint>

namespace Quillfen {

// White noise from a fixed seed (xorshift32), so the synthesised sounds never touch the game's own
// random sequence and come out the same on every run.
class NoiseGenerator {
public:
    explicit NoiseGenerator(uint32_t seed) : state_(seed ? seed : 1u) {}

    float Next() {  // uniform in [-1, 1)
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_ >> 8) * (2.0f / 16777216.0f) - 1.0f;
    }

private:
    uint32_t state_;
};

}  // namespace Quillfen
