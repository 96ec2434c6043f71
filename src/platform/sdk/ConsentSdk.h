#pragma once

#include "platform/sdk/ConsentFormError.h"
#include "platform/sdk/ConsentRequestParameters.h"
#include "platform/sdk/ConsentStatus.h"
#include "platform/sdk/PrivacyOptionsRequirementStatus.h"

#include <functional>
#include <memory>
#include <optional>

namespace Engine {

// The consent-management SDK, as the game sees it. Every operation may be called from any thread;
// completions may arrive on a thread of the SDK's own, never inside the caller's call.
class ConsentSdk {
public:
    using Completion = std::function<void(const std::optional<ConsentFormError>& error)>;

    virtual ~ConsentSdk() = default;

    virtual void RequestConsentInfoUpdate(const ConsentRequestParameters& parameters, Completion onDone) = 0;
    // Shows the consent form when consent is required and not yet obtained; `onDismissed` runs once
    // the form was dismissed or was not needed.
    virtual void LoadAndShowConsentFormIfRequired(Completion onDismissed) = 0;
    virtual bool CanRequestAds() const = 0;
    virtual ConsentStatus consentStatus() const = 0;
    virtual PrivacyOptionsRequirementStatus privacyOptionsRequirementStatus() const = 0;
    virtual bool IsConsentFormAvailable() const = 0;
    virtual void LoadConsentForm(Completion onLoaded) = 0;
    virtual void ShowPrivacyOptionsForm(Completion onDismissed) = 0;
    // Forgets the consent information and the player's answers (a test aid).
    virtual void Reset() = 0;

    // The engine calls this once a frame on the main thread: a local SDK shows its forms there.
    virtual void MainThreadFrame() {}

    // The current world's SDK (main thread). Unless one was installed, a LocalConsentSdk configured
    // from the settings and the environment.
    static ConsentSdk& Current();
    static std::shared_ptr<ConsentSdk> CurrentShared();
    // Replaces the current world's SDK (the front end, tests).
    static void Install(std::shared_ptr<ConsentSdk> sdk);
};

}  // namespace Engine
