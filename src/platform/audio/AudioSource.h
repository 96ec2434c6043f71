#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

#include <memory>

namespace Engine {

class AudioSystem;

// An audio output on a scene object. The settings are plain fields; the mixer takes them in at every
// call below and at the start of every frame. Assigning another clip stops the source. Only an
// enabled source on an active object plays; disabling it stops it. Main thread only.
class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    float volume = 1;  // 0..1
    float pitch = 1;   // playback rate, 0..3
    bool mute = false;
    bool playOnAwake = false;  // plays `clip` whenever the source is enabled

    AudioSource() = default;
    ~AudioSource() override;

    // Restarts a playing clip from its beginning, resumes a paused one, and starts a stopped one
    // from its position (0 unless set).
    void Play();
    void Pause();    // also holds this source's one-shots
    void UnPause();  // only a paused source
    void Stop();     // back to position 0; one-shots end too
    // Plays `clip` once on top of whatever this source plays; several may overlap.
    void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1);

    bool isPlaying() const;  // the source's own clip, not its one-shots; false while paused
    float time() const;      // seconds into the clip
    void SetTime(float seconds);
    int timeSamples() const;  // frames into the clip
    void SetTimeSamples(int frames);

    void OnEnable() override;
    void OnDisable() override;

private:
    bool Registered(const char* operation) const;

    AudioSystem* system_ = nullptr;
    int slot_ = -1;

    ENGINE_FIELDS(AudioSource, Component, clip, loop, volume, pitch, mute, playOnAwake);
};

}  // namespace Engine
