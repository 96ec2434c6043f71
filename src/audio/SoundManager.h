#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

#include <memory>
#include <string_view>
#include <vector>

namespace Quillfen {

// Plays the game's effects and music by clip name on two outputs it adds to its own object: one for
// effects, one that loops the music. The scene fills the two clip lists.
class SoundManager : public Engine::Component {
public:
    std::vector<std::shared_ptr<Engine::AudioClip>> sounds;
    std::vector<std::shared_ptr<Engine::AudioClip>> music;
    // The first manager created in the current world; null when there is none.
    static SoundManager* soundMan();
    Engine::Ref<Engine::AudioSource> sfxAudio;
    Engine::Ref<Engine::AudioSource> musicAudio;

    SoundManager() = default;

    static void PlaySfx(std::string_view sfxName);
    static void PlaySfx(const std::shared_ptr<Engine::AudioClip>& clip);
    // Starts the named track from its beginning at full volume.
    static void PlayMusic(std::string_view trackName);
    // Fades the music out over `fadeTime` real seconds and then pauses it; at once when not positive.
    static void PauseMusic(float fadeTime);
    // Full volume, and the track plays again: a paused one carries on from where it was paused.
    static void UnpauseMusic();

    void PlaySound(std::string_view soundName, const std::vector<std::shared_ptr<Engine::AudioClip>>& pool,
                   Engine::AudioSource* audioOut);
    void PlaySound(const std::shared_ptr<Engine::AudioClip>& clip, Engine::AudioSource* audioOut);
    Engine::Routine FadeMusicOut(float time);

    void Awake() override;

private:
    // The registered manager of the current world, or null after logging `warning`.
    static SoundManager* Registered(std::string_view warning);
    // Any new command for the music overrides a fade still running, which would otherwise pause the
    // music when it ends: a run resumed within the fade keeps its music.
    void CancelFade();

    Engine::RoutineId fade_ = 0;

    ENGINE_FIELDS(SoundManager, Engine::Component, sounds, music);
};

}  // namespace Quillfen
