#pragma once

#include <array>

namespace Quillfen {

// One synthesised note: a few harmonics of a pitch that may glide, shaped by a linear attack, an
// exponential decay and a linear release that brings it to exact silence at its end.
struct Tone {
    float frequency = 440;   // Hz at the start
    float endFrequency = 0;  // Hz at the end, reached along an exponential glide; 0 holds the pitch
    float seconds = 0.5f;    // the whole note, release included
    float attack = 0.005f;
    float decay = 0;  // per second, after the attack; 0 sustains
    float release = 0.02f;
    float gain = 0.5f;
    std::array<float, 6> partials{1, 0, 0, 0, 0, 0};  // amplitudes of harmonics 1 to 6
};

}  // namespace Quillfen
