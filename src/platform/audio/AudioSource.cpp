/*
 * Forwards playback calls to the world's mixer through a slot number held while the source is
 * enabled. OnEnable obtains the slot and OnDisable gives it back, so a non-null system_ means that
 * slot_ is valid. Without a slot, the play calls warn and do nothing, the other controls are
 * silently ignored, and the queries answer false or 0.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/World.h"
#include "platform/io/Log.h"

namespace Engine {

AudioSource::~AudioSource() {
    // Disabling unregisters; this covers a source freed without it, so the mixer never keeps a
    // pointer to it.
    if (system_) system_->Unregister(slot_);
}

void AudioSource::OnEnable() {
    system_ = &gameObject()->world()->Get<AudioSystem>();
    slot_ = system_->Register(*this);
    // Comes after registering, since Play needs the slot.
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    if (!system_) return;
    system_->Unregister(slot_);
    // Keeps the destructor from unregistering a second time, when the slot may already belong to
    // another source.
    system_ = nullptr;
    slot_ = -1;
}

bool AudioSource::Registered(const char* operation) const {
    if (system_) return true;
    Log::Warning("AudioSource on \"{}\": {} ignored, the source is disabled", gameObject()->name, operation);
    return false;
}

void AudioSource::Play() {
    if (!Registered("Play")) return;
    if (!clip) {
        Log::Warning("AudioSource on \"{}\": Play without a clip", gameObject()->name);
        return;
    }
    system_->Play(slot_);
}

void AudioSource::Pause() {
    if (system_) system_->Pause(slot_);
}

void AudioSource::UnPause() {
    if (system_) system_->UnPause(slot_);
}

void AudioSource::Stop() {
    if (system_) system_->Stop(slot_);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!Registered("PlayOneShot")) return;
    if (!oneShot) {
        Log::Error("AudioSource on \"{}\": PlayOneShot with a null clip", gameObject()->name);
        return;
    }
    system_->PlayOneShot(slot_, oneShot, volumeScale);
}

bool AudioSource::isPlaying() const { return system_ && system_->IsPlaying(slot_); }

float AudioSource::time() const {
    return system_ ? static_cast<float>(system_->Position(slot_, AudioSystem::Unit::Seconds)) : 0.0f;
}

// The mixer clamps the position: 12 s into a 10 s clip lands on its very end, and playing from
// there stops at once or, when looping, wraps to the start.
void AudioSource::SetTime(float seconds) {
    if (system_) system_->SetPosition(slot_, seconds, AudioSystem::Unit::Seconds);
}

int AudioSource::timeSamples() const {
    return system_ ? static_cast<int>(system_->Position(slot_, AudioSystem::Unit::Frames)) : 0;
}

void AudioSource::SetTimeSamples(int frames) {
    if (system_) system_->SetPosition(slot_, frames, AudioSystem::Unit::Frames);
}

}  // namespace Engine
