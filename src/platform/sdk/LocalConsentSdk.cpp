/*
 * Simulates a consent flow in which an update sets the status, the status decides whether a
 * requested form is queued, and MainThreadFrame shows queued forms one at a time until Answer
 * records the reply. Completions pass through Deliver to Post, which picks the worker or the frame
 * queue. mutex_ guards the status, the last request and the form queue, while the form on screen
 * belongs to the main thread. The status starts as Unknown, so an update has to succeed before a
 * form can be queued or ads requested.
 */
#include "platform/sdk/LocalConsentSdk.h"

#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/io/Log.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/io/Settings.h"
#include "platform/sdk/ConsentFormOverlay.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace Engine {
namespace {

constexpr int kNoFormError = 1;
constexpr int kNoPrivacyOptionsError = 2;
constexpr int kNotUpdatedError = 3;

}  // namespace

LocalConsentSdk::Options LocalConsentSdk::Options::FromSettings() {
    Options options;
    options.consentRequired = Settings::GetBool("consentRequired", options.consentRequired);
    // The environment wins over the settings; an unset or empty variable leaves the settings'
    // value in place.
    if (const char* value = std::getenv("VORLANE_CONSENT")) {
        const std::string_view mode(value);
        if (mode == "required")
            options.consentRequired = true;
        else if (mode == "not-required")
            options.consentRequired = false;
        else if (!mode.empty())
            Log::Warning("VORLANE_CONSENT must be \"required\" or \"not-required\"; using the settings");
    }
    return options;
}

// Plain defaults: the settings and the environment count only when the caller passes
// Options::FromSettings().
LocalConsentSdk::LocalConsentSdk() : LocalConsentSdk(Options{}) {}

LocalConsentSdk::LocalConsentSdk(Options options) : options_(std::move(options)) {}

LocalConsentSdk::~LocalConsentSdk() = default;

// The completion is posted, not called here, so callers may hold mutex_ while a completion that
// calls back into the SDK takes that lock itself later.
void LocalConsentSdk::Deliver(Completion completion, std::optional<ConsentFormError> error,
                              std::chrono::milliseconds delay) {
    if (!completion) return;
    Post([completion = std::move(completion), error = std::move(error)] { completion(error); }, delay);
}

void LocalConsentSdk::Post(std::function<void()> job, std::chrono::milliseconds delay) {
    if (!options_.completionsOnFrames) return worker_.Post(std::move(job), delay);
    std::lock_guard lock(frameJobsMutex_);
    // Due times are on the frame clock: at 2.0 seconds, a delay of 50 ms gives 2.05.
    frameJobs_.push_back({frameSeconds_ + std::chrono::duration<double>(delay).count(), std::move(job)});
}

void LocalConsentSdk::RunDueFrameJobs() {
    frameSeconds_ += Time::unscaledDeltaTime();
    {
        std::lock_guard lock(frameJobsMutex_);
        for (size_t i = 0; i < frameJobs_.size();) {
            if (frameJobs_[i].due > frameSeconds_) {
                ++i;
                continue;
            }
            // Due jobs are moved out under the lock and run after it is released, because a job
            // may call Post, which takes the same lock.
            dueJobs_.push_back(std::move(frameJobs_[i]));
            // The next job slides into slot i, so the index stays where it is.
            frameJobs_.erase(frameJobs_.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    // In the order posted; a job may post more, which wait for a later frame.
    for (FrameJob& job : dueJobs_) job.run();
    dueJobs_.clear();
}

ConsentStatus LocalConsentSdk::StatusAfterUpdate(const ConsentRequestParameters& parameters) const {
    bool required = options_.consentRequired;
    const ConsentDebugSettings& debug = parameters.consentDebugSettings;
    const auto& ids = debug.testDeviceHashedIds;
    const bool testDevice =
        !options_.deviceHashedId.empty() && std::find(ids.begin(), ids.end(), options_.deviceHashedId) != ids.end();
    // For a listed test device the debug geography overrides the options both ways: Eea makes
    // consent required, and a value other than Eea or Disabled makes it not required.
    if (testDevice && debug.debugGeography != DebugGeography::Disabled)
        required = debug.debugGeography == DebugGeography::Eea;
    if (!required) return ConsentStatus::NotRequired;
    // Only the key's presence counts, so a stored 0 (declined) also gives Obtained.
    return PlayerPrefs::HasKey(ANSWER_KEY) ? ConsentStatus::Obtained : ConsentStatus::Required;
}

void LocalConsentSdk::RequestConsentInfoUpdate(const ConsentRequestParameters& parameters, Completion onDone) {
    {
        std::lock_guard lock(mutex_);
        lastRequest_ = parameters;
    }
    // The job holds the SDK weakly, so a waiting update does not keep it alive; if the SDK is
    // gone, onDone is not called.
    Post(
        [weak = weak_from_this(), parameters, onDone = std::move(onDone)] {
            auto self = weak.lock();
            if (!self) return;
            // An injected error leaves the status as it was.
            std::optional<ConsentFormError> error = self->options_.updateError;
            if (!error) {
                const ConsentStatus status = self->StatusAfterUpdate(parameters);
                std::lock_guard lock(self->mutex_);
                self->status_ = status;
            }
            // Called after the lock's scope has ended, so onDone can query the status without
            // deadlocking.
            if (onDone) onDone(error);
        },
        options_.updateDelay);
}

void LocalConsentSdk::LoadAndShowConsentFormIfRequired(Completion onDismissed) {
    if (options_.formError) return Deliver(std::move(onDismissed), options_.formError);
    std::lock_guard lock(mutex_);
    // Only Required queues a form; the other statuses, Unknown included, complete without an error
    // and show nothing.
    if (status_ == ConsentStatus::Required)
        pendingForms_.push_back({ConsentFormKind::Consent, std::move(onDismissed)});
    else
        Deliver(std::move(onDismissed), std::nullopt);
}

bool LocalConsentSdk::CanRequestAds() const {
    std::lock_guard lock(mutex_);
    // Declining also leads to Obtained, so this turns true after either answer.
    return status_ == ConsentStatus::NotRequired || status_ == ConsentStatus::Obtained;
}

ConsentStatus LocalConsentSdk::consentStatus() const {
    std::lock_guard lock(mutex_);
    return status_;
}

PrivacyOptionsRequirementStatus LocalConsentSdk::privacyOptionsRequirementStatus() const {
    std::lock_guard lock(mutex_);
    switch (status_) {
        case ConsentStatus::Required:
        // Obtained counts as well, so the options stay on offer after the player has answered.
        case ConsentStatus::Obtained: return PrivacyOptionsRequirementStatus::Required;
        case ConsentStatus::NotRequired: return PrivacyOptionsRequirementStatus::NotRequired;
        case ConsentStatus::Unknown: break;
    }
    return PrivacyOptionsRequirementStatus::Unknown;
}

bool LocalConsentSdk::IsConsentFormAvailable() const {
    std::lock_guard lock(mutex_);
    return status_ == ConsentStatus::Required || status_ == ConsentStatus::Obtained;
}

// Shows nothing and only reports whether a form could be shown. mutex_ is not recursive, so it is
// not held across the two status queries, which lock it themselves.
void LocalConsentSdk::LoadConsentForm(Completion onLoaded) {
    if (options_.formError) return Deliver(std::move(onLoaded), options_.formError);
    const ConsentStatus status = consentStatus();
    if (status == ConsentStatus::Unknown)
        return Deliver(std::move(onLoaded), ConsentFormError{kNotUpdatedError, "Consent information was not updated"});
    if (!IsConsentFormAvailable())
        return Deliver(std::move(onLoaded), ConsentFormError{kNoFormError, "No consent form is available"});
    Deliver(std::move(onLoaded), std::nullopt);
}

void LocalConsentSdk::ShowPrivacyOptionsForm(Completion onDismissed) {
    if (options_.formError) return Deliver(std::move(onDismissed), options_.formError);
    std::lock_guard lock(mutex_);
    // A player who has already answered can open this form again, unlike the consent form, which
    // needs Required.
    if (status_ == ConsentStatus::Required || status_ == ConsentStatus::Obtained)
        pendingForms_.push_back({ConsentFormKind::PrivacyOptions, std::move(onDismissed)});
    else
        Deliver(std::move(onDismissed), ConsentFormError{kNoPrivacyOptionsError, "Privacy options are not required"});
}

void LocalConsentSdk::Reset() {
    std::lock_guard lock(mutex_);
    status_ = ConsentStatus::Unknown;
    // Without this the next update would find the old answer and report Obtained again.
    PlayerPrefs::DeleteKey(ANSWER_KEY);
}

void LocalConsentSdk::MainThreadFrame() {
    // Due jobs run first, so a form requested by one of their completions can appear in this same
    // frame.
    if (options_.completionsOnFrames) RunDueFrameJobs();
    if (shown_) {
        if (!overlay_) {
            // Something destroyed the overlay: show the form again rather than never answering.
            std::lock_guard lock(mutex_);
            // Goes to the front with its completion, ahead of the waiting forms, and is rebuilt
            // further down in this same frame.
            pendingForms_.push_front(std::move(*shown_));
            shown_.reset();
        } else {
            shownSeconds_ += Time::unscaledDeltaTime();
            // With 1.5 seconds and frames of 0.5, the form answers itself on the third frame after
            // the one that built it.
            if (options_.autoAnswerSeconds && shownSeconds_ >= *options_.autoAnswerSeconds) Answer(options_.autoAnswerAccepts);
            return;
        }
    }
    {
        std::lock_guard lock(mutex_);
        if (pendingForms_.empty()) return;
        shown_ = std::move(pendingForms_.front());
        pendingForms_.pop_front();
    }
    // Each form gets the full time before it answers itself, a rebuilt one included.
    shownSeconds_ = 0;
    overlay_ = ConsentFormOverlay::Build(shown_->kind, [weak = weak_from_this()](bool accepted) {
        if (auto self = weak.lock()) self->Answer(accepted);
    });
}

std::optional<ConsentFormKind> LocalConsentSdk::ShownForm() const {
    if (!shown_) return std::nullopt;
    return shown_->kind;
}

void LocalConsentSdk::Answer(bool accepted) {
    // A second answer to the same form is ignored, so its completion is delivered once.
    if (!shown_) return;
    PendingForm answered = std::move(*shown_);
    shown_.reset();
    if (GameObject* overlay = overlay_.get()) Destroy(overlay);
    overlay_ = nullptr;
    // Both kinds of form write the same key, so a change in the privacy options replaces the
    // earlier answer.
    PlayerPrefs::SetInt(ANSWER_KEY, accepted ? 1 : 0);
    {
        std::lock_guard lock(mutex_);
        status_ = ConsentStatus::Obtained;
    }
    Log::Info("Consent form {}: {}", answered.kind == ConsentFormKind::Consent ? "answered" : "privacy options changed",
              accepted ? "accepted" : "declined");
    // Declining is not an error: the completion gets none for either answer.
    Deliver(std::move(answered.onDismissed), std::nullopt);
}

ConsentRequestParameters LocalConsentSdk::lastRequest() const {
    std::lock_guard lock(mutex_);
    return lastRequest_;
}

}  // namespace Engine
