#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/sdk/CallbackThread.h"
#include "platform/sdk/ConsentFormKind.h"
#include "platform/sdk/ConsentSdk.h"

#include <chrono>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

// The consent SDK on the desktop. Create it with std::make_shared: its worker reaches it weakly. Whether consent is required comes from the options (the settings
// or the environment); the consent form and the privacy options form are overlays on a canvas of
// their own, above the game's UI; completions arrive on a worker thread of the SDK, as a phone SDK's
// may. The player's answer is remembered across runs, so the form shows once.
class LocalConsentSdk : public ConsentSdk, public std::enable_shared_from_this<LocalConsentSdk> {
public:
    static constexpr const char* ANSWER_KEY = "LocalConsentSdk.answer";  // 1 accepted, 0 declined

    struct Options {
        bool consentRequired = true;
        // A shown form answers itself after this many real seconds, so headless runs proceed; empty:
        // it waits for the player.
        std::optional<float> autoAnswerSeconds = 1.5f;
        bool autoAnswerAccepts = true;
        // The time the consent-information update takes, as a network request would.
        std::chrono::milliseconds updateDelay{50};
        // Completions run on the main thread at a frame of the game's clock instead of on the worker
        // after real time, so that a seeded headless game plays the same on any machine.
        bool completionsOnFrames = false;
        // Failure injection.
        std::optional<ConsentFormError> updateError;
        std::optional<ConsentFormError> formError;
        // This device's hashed identifier: debug settings apply only when it is listed in them.
        std::string deviceHashedId;

        // "consentRequired" from the settings, overridden by VORLANE_CONSENT=required|not-required.
        static Options FromSettings();
    };

    LocalConsentSdk();
    explicit LocalConsentSdk(Options options);
    ~LocalConsentSdk() override;
    LocalConsentSdk(const LocalConsentSdk&) = delete;
    LocalConsentSdk& operator=(const LocalConsentSdk&) = delete;

    void RequestConsentInfoUpdate(const ConsentRequestParameters& parameters, Completion onDone) override;
    void LoadAndShowConsentFormIfRequired(Completion onDismissed) override;
    bool CanRequestAds() const override;
    ConsentStatus consentStatus() const override;
    PrivacyOptionsRequirementStatus privacyOptionsRequirementStatus() const override;
    bool IsConsentFormAvailable() const override;
    void LoadConsentForm(Completion onLoaded) override;
    void ShowPrivacyOptionsForm(Completion onDismissed) override;
    void Reset() override;
    void MainThreadFrame() override;

    // Main thread: the form on screen, and the player's answer to it (the overlay's buttons).
    std::optional<ConsentFormKind> ShownForm() const;
    void Answer(bool accepted);

    // The parameters of the last update, as the SDK received them.
    ConsentRequestParameters lastRequest() const;

private:
    struct PendingForm {
        ConsentFormKind kind;
        Completion onDismissed;
    };

    ConsentStatus StatusAfterUpdate(const ConsentRequestParameters& parameters) const;
    void Deliver(Completion completion, std::optional<ConsentFormError> error,
                 std::chrono::milliseconds delay = std::chrono::milliseconds{0});
    // On the worker, or at a frame when completions run on frames.
    void Post(std::function<void()> job, std::chrono::milliseconds delay);
    void RunDueFrameJobs();

    const Options options_;

    mutable std::mutex mutex_;
    ConsentStatus status_ = ConsentStatus::Unknown;
    ConsentRequestParameters lastRequest_;
    std::deque<PendingForm> pendingForms_;

    // Main thread only.
    std::optional<PendingForm> shown_;
    Ref<GameObject> overlay_;
    float shownSeconds_ = 0;
    double frameSeconds_ = 0;  // the game's unscaled clock, for jobs that run on frames

    struct FrameJob {
        double due;
        std::function<void()> run;
    };
    // Its own lock: jobs are posted from under mutex_.
    std::mutex frameJobsMutex_;
    std::vector<FrameJob> frameJobs_;
    std::vector<FrameJob> dueJobs_;

    CallbackThread worker_;  // last: it stops before the state it works on goes
};

}  // namespace Engine
