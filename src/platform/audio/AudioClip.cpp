/*
 * Builds clips whose data holds whole frames of finite samples at a positive rate, so the mixer
 * can index and divide without checking. Create repairs or replaces bad input before the private
 * constructor runs, since that constructor divides by the channel count.
 */
#include "platform/audio/AudioClip.h"

#include "platform/io/Log.h"

#include <cmath>

namespace Engine {
namespace {

constexpr int kFallbackFrequency = 44100;

}  // namespace

// The frame count is taken from the vector before data_ takes its contents over; members
// initialise in declaration order.
AudioClip::AudioClip(std::string n, int frequency, int channels, std::vector<float> interleaved)
    : name(std::move(n)),
      frequency_(frequency),
      channels_(channels),
      frames_(static_cast<int>(interleaved.size() / static_cast<size_t>(channels))),
      data_(std::move(interleaved)) {}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int frequency, int channels,
                                             std::vector<float> interleaved) {
    if (frequency <= 0 || channels <= 0) {
        Log::Error("AudioClip \"{}\": invalid format ({} Hz, {} channels); the clip is empty", name, frequency,
                   channels);
        return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), kFallbackFrequency, 1, {}));
    }
    // For example, 7 samples in 2 channels leave 1 extra, so 6 stay and make 3 frames.
    if (const size_t extra = interleaved.size() % static_cast<size_t>(channels); extra != 0) {
        Log::Error("AudioClip \"{}\": {} samples do not make whole frames of {} channels; the last {} are dropped",
                   name, interleaved.size(), channels, extra);
        interleaved.resize(interleaved.size() - extra);
    }
    int nonFinite = 0;
    for (float& s : interleaved)
        if (!std::isfinite(s)) {
            // Clamping does not remove a NaN, so one left here would pass through the mixer's sum
            // to the output.
            s = 0;
            ++nonFinite;
        }
    if (nonFinite > 0) Log::Error("AudioClip \"{}\": {} non-finite samples replaced by silence", name, nonFinite);
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), frequency, channels, std::move(interleaved)));
}

}  // namespace Engine
