#pragma once

#include <SDL.h>

namespace Engine {
class AudioSystem;
}

namespace Desktop {

// The sound card: SDL's audio thread pulls every buffer from the world's mixer. Without a device (no
// driver, or SDL_AUDIODRIVER=dummy on a machine without sound) the game simply runs silent: the mixer
// keeps its own silent clock, and nothing is reported as an error.
class AudioDevice {
public:
    explicit AudioDevice(Engine::AudioSystem& mixer);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    bool isOpen() const { return device_ != 0; }
    // Holds the sound while the window is in the background.
    void SetPaused(bool paused);

private:
    static void Fill(void* user, Uint8* stream, int length);

    Engine::AudioSystem& mixer_;
    SDL_AudioDeviceID device_ = 0;
    int channels_ = 2;
    int rate_ = 48000;
};

}  // namespace Desktop
