#pragma once

#include <AL/al.h>
#include <AL/alc.h>

#include <array>
#include <vector>

namespace Engine {
class AudioSystem;
}

namespace Web {

// The page's sound: the world's mixer feeds a Web Audio stream (through emscripten's OpenAL) a few
// buffers ahead, topped up every frame on the page's one thread. Browsers start the sound only after
// the first touch or key. Without Web Audio the game runs silent, as on a desktop without a device.
class WebAudioDevice {
public:
    explicit WebAudioDevice(Engine::AudioSystem& mixer);
    ~WebAudioDevice();
    WebAudioDevice(const WebAudioDevice&) = delete;
    WebAudioDevice& operator=(const WebAudioDevice&) = delete;

    // Mixes the buffers that have been played; call once a frame.
    void Pump();
    // Holds the sound while the page is hidden.
    void SetPaused(bool paused);

private:
    static constexpr int kRate = 48000;
    static constexpr int kChannels = 2;
    static constexpr int kFrames = 2048;  // about 43 ms a buffer
    static constexpr int kBuffers = 3;    // queued ahead: longer than a slow frame

    void Queue(ALuint buffer);

    Engine::AudioSystem& mixer_;
    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    ALuint source_ = 0;
    std::array<ALuint, kBuffers> buffers_{};
    std::vector<float> mixed_;
    std::vector<short> samples_;
    bool paused_ = false;
};

}  // namespace Web
