#pragma once

#include <memory>
#include <optional>

namespace Engine {
class ConsentSdk;
}  // namespace Engine

namespace Desktop {

// The desktop's consent SDK, for a world to start with. Whether consent is required comes from the
// command line when it says so, else from VORLANE_CONSENT or the setting "consentRequired". In a
// window the player answers the form; headless, nobody can, so it accepts by itself after 1.5 s,
// and its answers come on frames of the game's clock, not after real time.
class LocalConsent {
public:
    static std::shared_ptr<Engine::ConsentSdk> Make(std::optional<bool> consentRequired, bool playerAnswers);
};

}  // namespace Desktop
