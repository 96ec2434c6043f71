#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

#include <string>

namespace Quillfen::Vorlane {

// Counts a number label up from 0 to the number it showed, on real time; it counts once per life.
class CountAnimation : public Engine::Component {
public:
    static constexpr float kSpeed = 350;  // units per second

    Engine::Ref<Engine::Text> text;
    std::string originalText;
    float originalValue = 0;
    float targetValue = 0;
    bool actNow = false;
    bool endedAnimation = false;
    Engine::Ref<Engine::AudioSource> countingAudioSource;

    // Takes the label's number as the target and shows "0". A label that is not a number logs an
    // error and counts to 0. A number written with a leading plus keeps it while it counts ("+0").
    void GetNumber();
    void Count() { actNow = true; }
    // Counts again from 0, to the number the label shows now: for a label whose owner writes a new
    // number into it while the counter lives.
    void Recount();

    void Awake() override;
    void Update() override;

private:
    void ShowValue(float value);

    bool plusSign_ = false;

    ENGINE_FIELDS(CountAnimation, Engine::Component, text, originalText, originalValue, targetValue, actNow,
                  endedAnimation, countingAudioSource);
};

}  // namespace Quillfen::Vorlane
