#pragma once

#include "platform/audio/AudioClip.h"

#include <memory>
#include <vector>

namespace Quillfen {

// Makes the game's sounds from code at start-up, so the game ships no sound assets: mono float clips
// at kFrequency, the same on every run.
class SoundSynth {
public:
    static constexpr int kFrequency = 22050;

    // "ButtonPress" (a soft click), "Pause" (a two-note chime) and "Explosion" (a noise burst over a
    // falling low tone): the effects the sound manager plays by name.
    static std::vector<std::shared_ptr<Engine::AudioClip>> Sounds();
    // "IntroLoop" (calm, for the menus) and "GameLoop" (driving, for a run): music that loops
    // without a seam.
    static std::vector<std::shared_ptr<Engine::AudioClip>> Music();

    static std::shared_ptr<Engine::AudioClip> ButtonPress();
    static std::shared_ptr<Engine::AudioClip> Pause();
    static std::shared_ptr<Engine::AudioClip> Explosion();
    static std::shared_ptr<Engine::AudioClip> IntroLoop();
    static std::shared_ptr<Engine::AudioClip> GameLoop();

    // The menus' widgets play these on their own outputs: "Slide" (a short whoosh while a button
    // slides in) and "CountTick" (one tick, played again and again while a number counts up).
    static std::shared_ptr<Engine::AudioClip> Slide();
    static std::shared_ptr<Engine::AudioClip> CountTick();
    // The vehicle's own feedback, played on outputs of their own so that a coin can climb in pitch
    // without touching the other effects: "Coin" (a bright two-note ping), "Gem" (a sparkling
    // three-note chime) and "Impact" (a metal knock).
    static std::shared_ptr<Engine::AudioClip> Coin();
    static std::shared_ptr<Engine::AudioClip> Gem();
    static std::shared_ptr<Engine::AudioClip> Impact();
};

}  // namespace Quillfen
