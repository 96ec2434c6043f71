/*
 * Opens SDL's default output and feeds it from the mixer. The constructor adopts the rate and
 * channel count it is granted, attaches the mixer and only then starts playback, after which SDL
 * calls Fill for buffers. A failed start leaves device_ at 0, so pausing and destruction do
 * nothing.
 */
#include "app/AudioDevice.h"

#include "platform/audio/AudioSystem.h"
#include "platform/io/Log.h"

namespace Desktop {

AudioDevice::AudioDevice(Engine::AudioSystem& mixer) : mixer_(mixer) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Engine::Log::Info("Audio: no sound driver ({}); the game runs silent", SDL_GetError());
        return;
    }
    SDL_AudioSpec want{};
    want.freq = rate_;
    want.format = AUDIO_F32SYS;
    want.channels = static_cast<Uint8>(channels_);
    want.samples = 1024;  // about 21 ms: short enough for effects, long enough not to starve
    want.callback = &AudioDevice::Fill;
    want.userdata = this;
    SDL_AudioSpec got{};
    // Rate and channels may differ from the request, but SDL converts the sample format, so Fill
    // can write floats.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (device_ == 0) {
        Engine::Log::Info("Audio: no sound device opens ({}); the game runs silent", SDL_GetError());
        // The destructor returns early without a device, so the subsystem is released here.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    // SDL opens the device paused, so Fill cannot run before these fields are set.
    rate_ = got.freq;
    channels_ = got.channels;
    mixer_.AttachDevice();
    SDL_PauseAudioDevice(device_, 0);
    Engine::Log::Info("Audio: {} Hz, {} channels on {}", rate_, channels_, SDL_GetCurrentAudioDriver());
}

AudioDevice::~AudioDevice() {
    if (device_ == 0) return;
    // After closing, no more buffers are pulled, so the mixer may go back to its silent clock.
    SDL_CloseAudioDevice(device_);
    mixer_.DetachDevice();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioDevice::SetPaused(bool paused) {
    if (device_ != 0) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

void AudioDevice::Fill(void* user, Uint8* stream, int length) {
    auto* self = static_cast<AudioDevice*>(user);
    // 8192 bytes of stereo floats give 8192 / 4 / 2 = 1024 frames.
    const int frames = length / static_cast<int>(sizeof(float)) / self->channels_;
    self->mixer_.Mix(reinterpret_cast<float*>(stream), frames, self->channels_, self->rate_);
}

}  // namespace Desktop
