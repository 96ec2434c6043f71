/*
 * Routes static sound calls to the manager registered in the current world, which plays clips on
 * two audio outputs of its own; without a manager a call only logs a warning. Awake registers the
 * manager and creates the outputs. The music calls share one output and at most one tracked fade,
 * so each cancels that fade before it touches volume or playback.
 */
#include "audio/SoundManager.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/WorldSingleton.h"
#include "platform/io/Log.h"

namespace Quillfen {
namespace {

constexpr std::string_view kNoManager = "Attempt to play a sound with no SoundManager in the scene";
constexpr std::string_view kNoManagerToPause = "PauseMusic ignored: no SoundManager in the scene";
constexpr std::string_view kNoManagerToUnpause = "UnpauseMusic ignored: no SoundManager in the scene";

}  // namespace

SoundManager* SoundManager::soundMan() { return Engine::WorldSingleton<SoundManager>::Instance(); }

SoundManager* SoundManager::Registered(std::string_view warning) {
    SoundManager* manager = soundMan();
    if (!manager) Engine::Log::Warning(warning);
    return manager;
}

void SoundManager::Awake() {
    // A duplicate stays in the scene but returns before it gets any outputs; the static calls keep
    // going to the first manager.
    if (!Engine::WorldSingleton<SoundManager>::Claim(this, {.duplicate = Engine::OnDuplicate::Keep})) {
        Engine::Log::Error("More than one SoundManager found in the scene");
        return;
    }
    Engine::AudioSource* sfx = gameObject()->AddComponent<Engine::AudioSource>();
    Engine::AudioSource* track = gameObject()->AddComponent<Engine::AudioSource>();
    sfx->playOnAwake = false;
    track->playOnAwake = false;
    track->loop = true;
    sfxAudio = sfx;
    musicAudio = track;
}

void SoundManager::PlaySfx(std::string_view sfxName) {
    if (SoundManager* m = Registered(kNoManager)) m->PlaySound(sfxName, m->sounds, m->sfxAudio.get());
}

// Skips the search by name, so the clip need not be in the sounds list.
void SoundManager::PlaySfx(const std::shared_ptr<Engine::AudioClip>& clip) {
    if (SoundManager* m = Registered(kNoManager)) m->PlaySound(clip, m->sfxAudio.get());
}

void SoundManager::PlayMusic(std::string_view trackName) {
    SoundManager* m = Registered(kNoManager);
    if (!m) return;
    // A fade left running would turn the new track down and then pause it.
    m->CancelFade();
    if (Engine::AudioSource* out = m->musicAudio.get()) {
        out->SetTimeSamples(0);
        out->volume = 1;
    }
    m->PlaySound(trackName, m->music, m->musicAudio.get());
}

void SoundManager::PauseMusic(float fadeTime) {
    SoundManager* m = Registered(kNoManagerToPause);
    if (!m) return;
    // A second fade starts from wherever the first one got to, instead of both fighting over the volume.
    m->CancelFade();
    // Zero or a negative time never reaches the routine, which divides by it.
    if (fadeTime > 0)
        m->fade_ = m->StartCoroutine(m->FadeMusicOut(fadeTime));
    else if (Engine::AudioSource* out = m->musicAudio.get())
        out->Pause();
}

void SoundManager::UnpauseMusic() {
    SoundManager* m = Registered(kNoManagerToUnpause);
    if (!m) return;
    m->CancelFade();
    if (Engine::AudioSource* out = m->musicAudio.get()) {
        out->volume = 1;
        // Play resumes a paused track where it was; a track still playing (its fade was just
        // cancelled) must not restart.
        if (out->clip && !out->isPlaying()) out->Play();
    }
}

// An id of 0 means no fade is running; the routine also resets it when it ends by itself.
void SoundManager::CancelFade() {
    if (fade_ == 0) return;
    StopCoroutine(fade_);
    fade_ = 0;
}

void SoundManager::PlaySound(std::string_view soundName, const std::vector<std::shared_ptr<Engine::AudioClip>>& pool,
                             Engine::AudioSource* audioOut) {
    // Null entries are skipped, and the first clip with exactly this name wins.
    for (const std::shared_ptr<Engine::AudioClip>& clip : pool)
        if (clip && clip->name == soundName) {
            PlaySound(clip, audioOut);
            return;
        }
    Engine::Log::Warning("No sound clip found with name {}", soundName);
}

void SoundManager::PlaySound(const std::shared_ptr<Engine::AudioClip>& clip, Engine::AudioSource* audioOut) {
    // Both lookups and direct calls end here, so this is where a null clip or a destroyed output
    // is caught.
    if (!clip || !audioOut) {
        Engine::Log::Warning("SoundManager on \"{}\": nothing played, {}", gameObject()->name,
                             clip ? "it has no audio output" : "the clip is null");
        return;
    }
    audioOut->clip = clip;
    audioOut->Play();
}

Engine::Routine SoundManager::FadeMusicOut(float time) {
    if (!musicAudio) co_return;
    const float startVolume = musicAudio->volume;
    // Unscaled time lets the fade go on while the game's clock is slowed or stopped.
    const double startTime = Engine::Time::unscaledTime();
    // The output is looked up again every frame: it may have been destroyed meanwhile.
    while (Engine::AudioSource* out = musicAudio.get()) {
        const double f = (Engine::Time::unscaledTime() - startTime) / time;
        // Pauses without restoring the volume, which stays low until PlayMusic or UnpauseMusic
        // sets it back to 1.
        if (f >= 1) {
            out->Pause();
            break;
        }
        out->volume = static_cast<float>(1 - f) * startVolume;
        co_await Engine::NextFrame();
    }
    // Reached after a full fade and after the output has vanished, so a later CancelFade does not
    // stop a finished routine.
    fade_ = 0;
}

}  // namespace Quillfen
