#pragma once

namespace Quillfen {

// A burst of filtered noise with the same envelope as a Tone. The low-pass cutoff may sweep, which
// turns a crack into a rumble.
struct NoiseBurst {
    float seconds = 0.1f;
    float attack = 0.001f;
    float decay = 0;
    float release = 0.01f;
    float gain = 0.5f;
    float lowpassFrom = 0;  // Hz; 0 leaves the noise unfiltered
    float lowpassTo = 0;    // Hz at the end; 0 holds lowpassFrom
    float highpass = 0;     // Hz; 0 keeps the lows
};

}  // namespace Quillfen
