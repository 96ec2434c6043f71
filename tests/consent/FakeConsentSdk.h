/*
 * Stands in for the consent SDK in tests that need exact control over its answers. Each request
 * posts its completion to one worker thread, so callers meet the same thread change as with a real
 * SDK. The test sets the public answers first, makes the call, then uses Drain to wait for the
 * worker. The status and the permission to request ads are separate answers, so a test can combine
 * them freely.
 */
#pragma once

#include "platform/sdk/CallbackThread.h"
#include "platform/sdk/ConsentSdk.h"

#include <atomic>
#include <optional>

namespace ConsentTests {

// A consent SDK whose answers the test chooses; like a phone SDK it completes on a thread of its own.
class FakeConsentSdk : public Engine::ConsentSdk {
public:
    std::atomic<Engine::ConsentStatus> statusAfterUpdate{Engine::ConsentStatus::Required};
    std::atomic<bool> canRequestAds{false};
    std::atomic<bool> formAvailable{true};
    // The two error values are plain optionals read on the worker thread. Set them before the call
    // that uses them, or after Drain, never while a completion is pending.
    std::optional<Engine::ConsentFormError> loadError;
    std::optional<Engine::ConsentFormError> showOptionsError;
    std::atomic<int> privacyOptionsShown{0};

    void RequestConsentInfoUpdate(const Engine::ConsentRequestParameters&, Completion onDone) override {
        thread_.Post([this, onDone] {
            // The status is stored before the callback runs, so a callback that asks for it sees
            // the new value.
            status_ = statusAfterUpdate.load();
            onDone(std::nullopt);
        });
    }
    void LoadAndShowConsentFormIfRequired(Completion onDismissed) override {
        // Reports a dismissal without error but leaves the status and canRequestAds as they were,
        // which looks like a form closed without consent.
        thread_.Post([onDismissed] { onDismissed(std::nullopt); });
    }
    bool CanRequestAds() const override { return canRequestAds; }
    Engine::ConsentStatus consentStatus() const override { return status_; }
    Engine::PrivacyOptionsRequirementStatus privacyOptionsRequirementStatus() const override {
        return Engine::PrivacyOptionsRequirementStatus::Required;
    }
    bool IsConsentFormAvailable() const override { return formAvailable; }
    void LoadConsentForm(Completion onLoaded) override {
        thread_.Post([this, onLoaded] {
            // A successful load makes the form available, so a caller can load first and show
            // afterwards.
            if (!loadError) formAvailable = true;
            onLoaded(loadError);
        });
    }
    void ShowPrivacyOptionsForm(Completion onDismissed) override {
        thread_.Post([this, onDismissed] {
            if (!showOptionsError) ++privacyOptionsShown;
            onDismissed(showOptionsError);
        });
    }
    void Reset() override { status_ = Engine::ConsentStatus::Unknown; }

    void SetStatus(Engine::ConsentStatus status) { status_ = status; }
    // Waits until every completion posted so far has run.
    void Drain() {
        // The marker runs after everything queued before it, and waiting for it keeps this local
        // alive while the worker writes to it. A completion that posts more work may queue it
        // behind the marker, which then takes a second Drain. Calling this on the worker thread
        // would wait forever.
        std::atomic<bool> done{false};
        thread_.Post([&done] { done = true; });
        while (!done) std::this_thread::yield();
    }

private:
    std::atomic<Engine::ConsentStatus> status_{Engine::ConsentStatus::Unknown};
    Engine::CallbackThread thread_;  // last: joined before the answers above go
};

}  // namespace ConsentTests
