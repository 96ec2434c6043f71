#pragma once

#include "audio/NoiseBurst.h"
#include "audio/NoiseGenerator.h"
#include "audio/Tone.h"
#include "platform/audio/AudioClip.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Quillfen {

// Mono samples that notes and noise bursts are added into. A looping buffer carries whatever sounds
// past its end round to its start, so its last sample runs on into its first as if the music never
// stopped; any other buffer drops it.
class SynthBuffer {
public:
    SynthBuffer(int frequency, int frames, bool loops, uint32_t noiseSeed);

    void Add(const Tone& tone, int startFrame);
    void Add(const NoiseBurst& noise, int startFrame);
    // Scales the whole buffer so its loudest sample reaches `peak`.
    void Normalize(float peak);
    // Hands the samples over; the buffer is empty afterwards.
    std::shared_ptr<Engine::AudioClip> TakeClip(std::string name);

private:
    int FramesOf(double seconds) const;
    // How many of a sound's `frames` from `startFrame` are kept: all in a loop, up to the end otherwise.
    int Audible(int startFrame, int frames) const;

    int frequency_;
    bool loops_;
    NoiseGenerator noise_;
    std::vector<float> samples_;
};

}  // namespace Quillfen
