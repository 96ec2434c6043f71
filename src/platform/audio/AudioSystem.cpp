#include "platform/audio/AudioSystem.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

constexpr float kMaxPitch = 3;

// NaN and out-of-range settings must not reach the output.
float Unit01(float v) { return !(v > 0) ? 0.0f : std::min(v, 1.0f); }
// The negated test also catches NaN, for which every ordered comparison is false: NaN and -1 give
// 0, while 5 gives 3.
float PitchOf(float v) { return !(v > 0) ? 0.0f : std::min(v, kMaxPitch); }

// The clip's sample for one output channel: mono is spread, a mono output hears the average.
float ChannelSample(const AudioClip& clip, int frame, int channel, int outChannels) {
    const int cc = clip.channels();
    if (cc == 1) return clip.Sample(frame, 0);
    if (outChannels == 1) {
        float sum = 0;
        for (int c = 0; c < cc; ++c) sum += clip.Sample(frame, c);
        return sum / static_cast<float>(cc);
    }
    // Clip channels wrap round when the output has more of them: a stereo clip on 4 outputs plays
    // its channels 0, 1, 0, 1.
    return clip.Sample(frame, channel % cc);
}

// Moves `position` on by `frames`; false once a clip that does not loop has ended.
bool Advance(const AudioClip& clip, double& position, bool loop, double frames) {
    const double n = clip.samples();
    // An empty clip ends at once even when looping, which also keeps a zero divisor out of fmod.
    if (n == 0) return false;
    position += frames;
    if (position < n) return true;
    if (!loop) return false;
    // One step may pass the end several times, so a single subtraction would not do: position 250
    // in a 100-frame clip becomes 50.
    position = std::fmod(position, n);
    return true;
}

// Adds the clip from `position` into `out` at `gain`, resampled linearly; false once it has ended.
bool Render(const AudioClip& clip, double& position, bool loop, float gain, float pitch, float* out, int frames,
            int channels, int sampleRate) {
    const int n = clip.samples();
    if (n == 0) return false;
    // Clip frames per output frame: a 22050 Hz clip at pitch 1 moves 0.5 per frame of a 44100 Hz
    // output, so every second output frame falls halfway between two samples.
    const double step = static_cast<double>(clip.frequency()) * pitch / sampleRate;
    if (step <= 0) return true;  // a pitch of 0 holds the clip where it is
    if (!Advance(clip, position, loop, 0)) return false;  // it may have been set to its very end
    for (int f = 0; f < frames; ++f) {
        const int i0 = static_cast<int>(position);
        // After the last frame comes the first one when looping, so the seam is interpolated too;
        // otherwise the last sample is held.
        const int i1 = i0 + 1 < n ? i0 + 1 : (loop ? 0 : i0);
        const float t = static_cast<float>(position - i0);
        // A silent voice adds nothing but still moves on, so it is in the right place when it is
        // heard again.
        if (gain != 0)
            for (int c = 0; c < channels; ++c) {
                const float a = ChannelSample(clip, i0, c, channels);
                const float b = ChannelSample(clip, i1, c, channels);
                out[f * channels + c] += gain * (a + (b - a) * t);
            }
        // Ending inside the buffer leaves the remaining frames as the other voices made them.
        if (!Advance(clip, position, loop, step)) return false;
    }
    return true;
}

}  // namespace

AudioSystem::AudioSystem(World& world) : world_(world) {}

// --- Audio thread -----------------------------------------------------------------------------------

void AudioSystem::Mix(float* out, int frames, int channels, int sampleRate) {
    if (!out || frames <= 0 || channels <= 0) return;
    float* const end = out + static_cast<size_t>(frames) * channels;
    // Voices add to the buffer, so it must start from silence; this also leaves it defined when
    // the sample rate is refused below.
    std::fill(out, end, 0.0f);
    if (sampleRate <= 0) return;
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_) {
        if (!v.source || v.state != State::Playing || !v.clip) continue;
        const float gain = v.mute ? 0 : v.volume * listenerVolume_;
        if (!Render(*v.clip, v.position, v.loop, gain, v.pitch, out, frames, channels, sampleRate)) {
            v.state = State::Stopped;
            // Rewound so that the next Play starts from the beginning.
            v.position = 0;
        }
    }
    for (OneShot& s : oneShots_) {
        if (!s.active) continue;
        // An active one-shot's owner is a registered slot, because Unregister ends the slot's
        // one-shots.
        const Voice& owner = voices_[s.owner];
        // Just Paused holds a one-shot back. It sounds while its owner is Stopped, so a source
        // needs no clip of its own to play one.
        if (owner.state == State::Paused) continue;
        const float gain = owner.mute ? 0 : owner.volume * s.volumeScale * listenerVolume_;
        if (!Render(*s.clip, s.position, false, gain, owner.pitch, out, frames, channels, sampleRate))
            s.active = false;
    }
    // Clamping waits for the full sum, since later voices may cancel earlier ones: 0.8 + 0.7 - 0.6
    // is 0.9 and needs no limit.
    for (float* p = out; p != end; ++p) *p = std::clamp(*p, -1.0f, 1.0f);
}

// --- Main thread ------------------------------------------------------------------------------------

float AudioSystem::listenerVolume() const {
    std::lock_guard lock(mutex_);
    return listenerVolume_;
}

void AudioSystem::SetListenerVolume(float volume) {
    std::lock_guard lock(mutex_);
    listenerVolume_ = Unit01(volume);
}

int AudioSystem::sourceCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.source; }));
}

int AudioSystem::oneShotCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(
        std::count_if(oneShots_.begin(), oneShots_.end(), [](const OneShot& s) { return s.active; }));
}

// Settings come in before the silent device runs, so this frame's pitch, loop flag and clip apply
// to this frame's advance.
void AudioSystem::BeginFrame() {
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_)
        if (v.source) Pull(v);
    if (!deviceAttached_) AdvanceSilently(world_.time().unscaledDeltaTime);
    // Clips are let go of here rather than on the audio thread, which must not free memory.
    for (OneShot& s : oneShots_)
        if (!s.active) s.clip.reset();
}

// Follows the same skip and end rules as Mix, without output; the caller holds the mutex. A frame
// of 0.02 s moves a 44100 Hz clip at pitch 1 on by 882 frames.
void AudioSystem::AdvanceSilently(float seconds) {
    for (Voice& v : voices_) {
        if (!v.source || v.state != State::Playing || !v.clip) continue;
        if (!Advance(*v.clip, v.position, v.loop, static_cast<double>(seconds) * v.clip->frequency() * v.pitch)) {
            v.state = State::Stopped;
            v.position = 0;
        }
    }
    for (OneShot& s : oneShots_) {
        if (!s.active) continue;
        const Voice& owner = voices_[s.owner];
        if (owner.state == State::Paused) continue;
        if (!Advance(*s.clip, s.position, false, static_cast<double>(seconds) * s.clip->frequency() * owner.pitch))
            s.active = false;
    }
}

// The caller holds the mutex and is on the main thread, where the source's fields may be read.
void AudioSystem::Pull(Voice& v) {
    const AudioSource& s = *v.source;
    v.loop = s.loop;
    v.volume = Unit01(s.volume);
    v.pitch = PitchOf(s.pitch);
    v.mute = s.mute;
    // A position in the old clip means nothing in the new one, so a change of clip stops the voice
    // at 0.
    if (v.clip != s.clip) {
        v.clip = s.clip;
        v.state = State::Stopped;
        v.position = 0;
    }
}

int AudioSystem::Register(AudioSource& source) {
    std::lock_guard lock(mutex_);
    // The first free slot is reused before the list grows. The list does not shrink, so a slot
    // number stays good until it is unregistered.
    auto it = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.source; });
    if (it == voices_.end()) it = voices_.insert(voices_.end(), Voice{});
    *it = Voice{};
    it->source = &source;
    Pull(*it);
    return static_cast<int>(it - voices_.begin());
}

// The slot's one-shots must end too: the next source to get this slot would otherwise become their
// owner and set their volume and pitch.
void AudioSystem::Unregister(int slot) {
    std::lock_guard lock(mutex_);
    StopOneShots(slot);
    voices_[slot] = Voice{};
}

// The caller holds the mutex. Clips can be released here because the callers run on the main
// thread.
void AudioSystem::StopOneShots(int slot) {
    for (OneShot& s : oneShots_)
        if (s.owner == slot) {
            s.active = false;
            s.owner = -1;
            s.clip.reset();
        }
}

void AudioSystem::Play(int slot) {
    std::lock_guard lock(mutex_);
    Voice& v = voices_[slot];
    Pull(v);
    if (!v.clip) return;
    // Only a playing voice restarts; a paused or stopped one goes on from its stored position, so
    // a SetPosition made before Play counts.
    if (v.state == State::Playing) v.position = 0;
    v.state = State::Playing;
}

void AudioSystem::Pause(int slot) {
    std::lock_guard lock(mutex_);
    Voice& v = voices_[slot];
    Pull(v);
    if (v.state == State::Playing) v.state = State::Paused;
}

void AudioSystem::UnPause(int slot) {
    std::lock_guard lock(mutex_);
    Voice& v = voices_[slot];
    Pull(v);
    if (v.state == State::Paused) v.state = State::Playing;
}

void AudioSystem::Stop(int slot) {
    std::lock_guard lock(mutex_);
    Voice& v = voices_[slot];
    Pull(v);
    v.state = State::Stopped;
    v.position = 0;
    StopOneShots(slot);
}

void AudioSystem::PlayOneShot(int slot, std::shared_ptr<const AudioClip> clip, float volumeScale) {
    std::lock_guard lock(mutex_);
    Pull(voices_[slot]);
    // All busy: the oldest one-shot makes room, as on a phone with few voices.
    auto it = std::find_if(oneShots_.begin(), oneShots_.end(), [](const OneShot& s) { return !s.active; });
    if (it == oneShots_.end())
        it = std::min_element(oneShots_.begin(), oneShots_.end(),
                              [](const OneShot& a, const OneShot& b) { return a.serial < b.serial; });
    // An entry being taken over may still hold its old clip; that reference is dropped here, on
    // the main thread.
    it->clip = std::move(clip);
    it->position = 0;
    it->volumeScale = Unit01(volumeScale);
    it->owner = slot;
    it->serial = nextSerial_++;
    it->active = true;
}

// Pull runs first, so if the source's clip has just been reassigned, the voice stops and the
// answer is already false.
bool AudioSystem::IsPlaying(int slot) {
    std::lock_guard lock(mutex_);
    Voice& v = voices_[slot];
    Pull(v);
    return v.state == State::Playing;
}

double AudioSystem::Position(int slot, Unit unit) {
    std::lock_guard lock(mutex_);
    Voice& v = voices_[slot];
    Pull(v);
    if (!v.clip) return 0;
    return unit == Unit::Seconds ? v.position / v.clip->frequency() : v.position;
}

void AudioSystem::SetPosition(int slot, double value, Unit unit) {
    std::lock_guard lock(mutex_);
    Voice& v = voices_[slot];
    Pull(v);
    if (!v.clip) return;
    const double frames = unit == Unit::Seconds ? value * v.clip->frequency() : value;
    // The negated test sends NaN and negative values to 0. The clip's length itself is allowed,
    // one past the last frame, because Render's opening Advance ends or wraps it before a sample
    // is read.
    v.position = !(frames > 0) ? 0.0 : std::min(frames, static_cast<double>(v.clip->samples()));
}

}  // namespace Engine
