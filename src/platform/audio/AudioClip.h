#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Engine {

// A sound asset: interleaved float PCM at its own sample rate. Shared by the sources that play it and
// never changed after creation, so the audio thread reads it without a lock.
class AudioClip {
public:
    std::string name;

    // Makes a clip from generated samples (interleaved, `channels` per frame). Bad input logs an error:
    // an invalid rate or channel count gives an empty clip, a trailing partial frame is dropped and
    // non-finite samples become silence.
    static std::shared_ptr<AudioClip> Create(std::string name, int frequency, int channels,
                                             std::vector<float> interleaved);

    int frequency() const { return frequency_; }
    int channels() const { return channels_; }
    int samples() const { return frames_; }  // frames per channel
    float length() const { return static_cast<float>(frames_) / static_cast<float>(frequency_); }
    const std::vector<float>& data() const { return data_; }
    float Sample(int frame, int channel) const { return data_[static_cast<size_t>(frame) * channels_ + channel]; }

private:
    AudioClip(std::string name, int frequency, int channels, std::vector<float> interleaved);

    int frequency_;
    int channels_;
    int frames_;
    std::vector<float> data_;
};

}  // namespace Engine
