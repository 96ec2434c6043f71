#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/WorldSystem.h"

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace Engine {

class AudioSource;
class World;

// The world's mixer: it knows every enabled AudioSource and sums what they play. The state it shares
// with the audio thread sits behind one mutex, held only while a buffer is mixed or a source changes.
// With no device attached (headless, tests) a silent device advances the playback positions by each
// frame's unscaled time, so positions and ends behave as if the sound were heard. Real time, because
// audio keeps playing while the game's time scale is 0.
class AudioSystem : public WorldSystem {
public:
    explicit AudioSystem(World& world);

    // Audio thread (or tests): writes `frames` interleaved frames of the sum of every playing clip and
    // one-shot, times its source's volume and the listener volume, clamped to [-1, 1], and moves the
    // playback positions on. Clips of another rate are resampled linearly.
    void Mix(float* out, int frames, int channels, int sampleRate);

    // Main thread. While a device is attached only Mix moves playback on. Close the device (no more
    // Mix calls) before the world goes away.
    void AttachDevice() { deviceAttached_ = true; }
    void DetachDevice() { deviceAttached_ = false; }
    bool deviceAttached() const { return deviceAttached_; }

    float listenerVolume() const;
    void SetListenerVolume(float volume);  // clamped to [0, 1]

    int sourceCount() const;   // enabled sources
    int oneShotCount() const;  // one-shots still sounding

    // Takes in the sources' settings, runs the silent device and lets go of finished one-shot clips.
    void BeginFrame() override;

private:
    friend class AudioSource;

    enum class State : uint8_t { Stopped, Playing, Paused };

    struct Voice {
        AudioSource* source = nullptr;  // read for its settings on the main thread only; null: a free slot
        std::shared_ptr<const AudioClip> clip;
        double position = 0;  // in clip frames
        float volume = 1;
        float pitch = 1;
        bool loop = false;
        bool mute = false;
        State state = State::Stopped;
    };

    struct OneShot {
        std::shared_ptr<const AudioClip> clip;  // kept until the main thread lets go of it
        double position = 0;
        float volumeScale = 1;
        int owner = -1;
        uint64_t serial = 0;  // start order, to replace the oldest when all are busy
        bool active = false;
    };

    static constexpr int kMaxOneShots = 32;

    // The operations of AudioSource on its slot; each first takes in the source's current settings.
    int Register(AudioSource& source);
    void Unregister(int slot);
    void Play(int slot);
    void Pause(int slot);
    void UnPause(int slot);
    void Stop(int slot);
    void PlayOneShot(int slot, std::shared_ptr<const AudioClip> clip, float volumeScale);
    bool IsPlaying(int slot);
    enum class Unit : uint8_t { Seconds, Frames };
    double Position(int slot, Unit unit);
    void SetPosition(int slot, double value, Unit unit);

    void Pull(Voice& voice);
    void StopOneShots(int slot);
    void AdvanceSilently(float seconds);

    World& world_;
    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    std::array<OneShot, kMaxOneShots> oneShots_;
    uint64_t nextSerial_ = 0;
    float listenerVolume_ = 1;
    bool deviceAttached_ = false;
};

}  // namespace Engine
