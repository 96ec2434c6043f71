/*
 * Builds the local consent SDK from the settings, then lets the caller's arguments override them
 * before the options are handed over.
 */
#include "app/LocalConsent.h"

#include "platform/sdk/ConsentSdk.h"
#include "platform/sdk/LocalConsentSdk.h"

#include <memory>

namespace Desktop {

std::shared_ptr<Engine::ConsentSdk> LocalConsent::Make(std::optional<bool> consentRequired, bool playerAnswers) {
    Engine::LocalConsentSdk::Options options = Engine::LocalConsentSdk::Options::FromSettings();
    // Tests whether a value is present, not what it is, so an explicit false also overrides the
    // settings.
    if (consentRequired) options.consentRequired = *consentRequired;
    if (playerAnswers) {
        options.autoAnswerSeconds.reset();
    } else {
        options.autoAnswerSeconds = 1.5f;
        options.autoAnswerAccepts = true;
        options.completionsOnFrames = true;  // nobody watches: the same seed plays the same on any machine
    }
    return std::make_shared<Engine::LocalConsentSdk>(options);
}

}  // namespace Desktop
