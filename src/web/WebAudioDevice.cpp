/*
 * Streams the mixer's sound through one OpenAL source fed by a small ring of buffers. The
 * constructor fills and queues them all; after that Pump takes back the played ones, mixes new
 * sound into them through Queue and puts them at the end. A null device_ marks the silent state,
 * in which the other public calls return at once.
 */
#include "web/WebAudioDevice.h"

#include "platform/audio/AudioSystem.h"
#include "platform/io/Log.h"

#include <algorithm>
#include <cmath>

namespace Web {

WebAudioDevice::WebAudioDevice(Engine::AudioSystem& mixer)
    : mixer_(mixer), mixed_(kFrames * kChannels), samples_(kFrames * kChannels) {
    device_ = alcOpenDevice(nullptr);
    context_ = device_ ? alcCreateContext(device_, nullptr) : nullptr;
    if (!context_ || !alcMakeContextCurrent(context_)) {
        Engine::Log::Info("Audio: this browser gives no Web Audio; the game runs silent");
        if (device_) alcCloseDevice(device_);
        device_ = nullptr;
        return;
    }
    alGenSources(1, &source_);
    alGenBuffers(kBuffers, buffers_.data());
    mixer_.AttachDevice();
    // The three buffers hold 3 x 2048 / 48000 s, about 128 ms, before the source starts.
    for (const ALuint buffer : buffers_) Queue(buffer);
    alSourcePlay(source_);
    Engine::Log::Info("Audio: {} Hz, {} channels through Web Audio", kRate, kChannels);
}

WebAudioDevice::~WebAudioDevice() {
    if (!device_) return;
    alSourceStop(source_);
    // The source goes before its buffers, since OpenAL does not delete a buffer that is still
    // queued on a source.
    alDeleteSources(1, &source_);
    alDeleteBuffers(kBuffers, buffers_.data());
    mixer_.DetachDevice();
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
}

void WebAudioDevice::Queue(ALuint buffer) {
    mixer_.Mix(mixed_.data(), kFrames, kChannels, kRate);
    // Clamping comes first, because a loud mix can pass 1 and would not fit a short: 1.5 becomes
    // 32767.
    std::transform(mixed_.begin(), mixed_.end(), samples_.begin(),
                   [](float s) { return static_cast<short>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f)); });
    alBufferData(buffer, AL_FORMAT_STEREO16, samples_.data(), static_cast<ALsizei>(samples_.size() * sizeof(short)), kRate);
    alSourceQueueBuffers(source_, 1, &buffer);
}

void WebAudioDevice::Pump() {
    // While paused nothing is taken back, and the restart below cannot undo the pause.
    if (!device_ || paused_) return;
    ALint played = 0;
    alGetSourcei(source_, AL_BUFFERS_PROCESSED, &played);
    for (; played > 0; --played) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(source_, 1, &buffer);
        Queue(buffer);
    }
    // A stall longer than the queue (the page in the background) stops the source: start it again.
    ALint state = 0;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING) alSourcePlay(source_);
}

void WebAudioDevice::SetPaused(bool paused) {
    if (!device_ || paused == paused_) return;
    paused_ = paused;
    if (paused)
        alSourcePause(source_);
    else
        alSourcePlay(source_);
}

}  // namespace Web
