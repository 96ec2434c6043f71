/*
 * Runs the consent flow that decides when advertising starts, and keeps the player's do-not-sell
 * choice. Init stores the ad start-up action and asks the SDK for the consent state; the
 * completion leads on to the form if one is required, and StartAds then queues the action and the
 * subscriber round for the main thread. SDK completions hold the shared Flow rather than the
 * manager, so they stay valid if the manager is destroyed first. The subscribers, the initialised
 * flag and the cached choice live in the world's state, which the static methods reach without a
 * manager.
 */
#include "consent/PellumiGdprManager.h"

#include "consent/CustomGdpr.h"
#include "consent/PellumiGdprUtilities.h"
#include "consent/ThreadDispatcher.h"
#include "platform/core/World.h"
#include "platform/core/WorldSingleton.h"
#include "platform/io/Application.h"
#include "platform/io/Log.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/io/Settings.h"
#include "platform/sdk/ConsentSdk.h"

#include <atomic>
#include <mutex>
#include <optional>
#include <vector>

namespace PellumiStudio::PellumiLibs::GDPR {

using Utilities::ThreadDispatcher;

namespace {

// An empty _isDoNotSell means the preference has not been read yet, which differs from a stored
// "no".
struct ManagerState : Engine::WorldSystem {
    std::vector<PellumiGdprManager::Callback> _onInitialized;
    bool _isInitialized = false;
    std::optional<bool> _isDoNotSell;
};

ManagerState& State() { return Engine::World::Current().Get<ManagerState>(); }

constexpr Engine::SingletonRules kRules{.survivesSceneLoads = true};

// Main thread: the subscribers of the current run, after the ad start-up action.
void NotifyInitialized() {
    ManagerState& state = State();
    // Subscribers that subscribe others are told in the same round, not forgotten.
    while (!state._onInitialized.empty()) {
        std::vector<PellumiGdprManager::Callback> batch;
        // The swap empties the shared list before any callback runs, so a callback that subscribes
        // another cannot disturb the loop over this batch.
        batch.swap(state._onInitialized);
        for (const auto& onInitialized : batch)
            if (onInitialized) onInitialized();
    }
    // Set only after the last batch: until then a new subscription joins the list and is picked up
    // by the loop instead of running nested inside another callback.
    state._isInitialized = true;
}

}  // namespace

// The part of the manager that the consent SDK's completions reach, on whatever thread they arrive.
struct PellumiGdprManager::Flow : std::enable_shared_from_this<Flow> {
    std::weak_ptr<Engine::ConsentSdk> sdk;  // the world owns the SDK; a late completion finds it gone
    // Guards _initAdManager, which Init writes and StartAds reads, possibly on different threads.
    std::mutex mutex;
    Callback _initAdManager;
    std::atomic<bool> _isInitAdManagerCalled{false};

    void OnInfoUpdated(const std::optional<Engine::ConsentFormError>& error) {
        if (error) {
            Engine::Log::Warning("Consent information update failed ({}); adverts start anyway", error->message);
            StartAds();
            return;
        }
        const std::shared_ptr<Engine::ConsentSdk> consent = sdk.lock();
        if (!consent) return;
        consent->LoadAndShowConsentFormIfRequired(
            [self = shared_from_this()](const std::optional<Engine::ConsentFormError>& e) { self->OnFormDismissed(e); });
        // Adverts need not wait for the form when the SDK already allows them. If the form's
        // completion asks for them again, StartAds ignores the second call.
        if (consent->CanRequestAds()) StartAds();
    }

    void OnFormDismissed(const std::optional<Engine::ConsentFormError>& error) {
        if (error) {
            Engine::Log::Warning("Consent form failed ({}); adverts start anyway", error->message);
            StartAds();
            return;
        }
        const std::shared_ptr<Engine::ConsentSdk> consent = sdk.lock();
        if (consent && consent->CanRequestAds()) StartAds();
        // Otherwise advertising stays off for this run.
    }

    void StartAds() {
        // The atomic exchange lets exactly one caller through: the first reads false and goes on,
        // later or simultaneous ones read true and leave.
        if (_isInitAdManagerCalled.exchange(true)) return;
        Callback initAdManager;
        {
            // Only the copy is made under the lock, which is released before anything is queued.
            std::lock_guard lock(mutex);
            initAdManager = _initAdManager;
        }
        if (initAdManager) ThreadDispatcher::AddAction(std::move(initAdManager));
        // The subscribers touch scene objects, so they too wait for the main thread.
        ThreadDispatcher::AddAction(&NotifyInitialized);
    }
};

PellumiGdprManager::PellumiGdprManager() : flow_(std::make_shared<Flow>()) {}

PellumiGdprManager::~PellumiGdprManager() = default;

void PellumiGdprManager::Awake() {
    if (Engine::WorldSingleton<PellumiGdprManager>::Claim(this, kRules)) return;
    // A reloaded scene brings a new screen; the living manager's went with the old scene.
    PellumiGdprManager* live = Engine::WorldSingleton<PellumiGdprManager>::Instance();
    if (!live->customGdpr) live->customGdpr = customGdpr;
}

PellumiGdprManager* PellumiGdprManager::Instance() {
    if (PellumiGdprManager* live = Engine::WorldSingleton<PellumiGdprManager>::Instance()) return live;
    PellumiGdprManager* manager = Engine::FindObjectOfType<PellumiGdprManager>();
    if (!manager) manager = Engine::GameObject::Create("PellumiGdprManager")->AddComponent<PellumiGdprManager>();
    Engine::WorldSingleton<PellumiGdprManager>::Claim(manager, kRules);  // one found may not be created yet
    return manager;
}

void PellumiGdprManager::Init(Callback initAdManager) {
    // Without a dispatcher the ad start-up action would never reach the main thread.
    ThreadDispatcher::CreateOnStartup();
    {
        std::lock_guard lock(flow_->mutex);
        flow_->_initAdManager = std::move(initAdManager);
    }

    Engine::ConsentRequestParameters parameters;
    parameters.tagForUnderAgeOfConsent = false;
    parameters.consentDebugSettings.debugGeography = Engine::DebugGeography::Eea;
    if (std::string testDevice = Engine::Settings::GetString("consentTestDeviceId"); !testDevice.empty())
        parameters.consentDebugSettings.testDeviceHashedIds.push_back(std::move(testDevice));

    const std::shared_ptr<Engine::ConsentSdk> consent = Engine::ConsentSdk::CurrentShared();
    // Set before the request, because its completion may arrive on another thread and needs the
    // SDK to go on to the form.
    flow_->sdk = consent;
    consent->RequestConsentInfoUpdate(
        parameters, [flow = flow_](const std::optional<Engine::ConsentFormError>& error) { flow->OnInfoUpdated(error); });

    CloseCustomGdpr();  // the flow never shows the custom screen; only the privacy settings button does
}

// Before initialisation the callback is stored; afterwards it runs at once, inside this call. An
// empty callback is harmless either way.
void PellumiGdprManager::SubscribeOnInitialize(Callback onInitialized) {
    ManagerState& state = State();
    if (!state._isInitialized)
        state._onInitialized.push_back(std::move(onInitialized));
    else if (onInitialized)
        onInitialized();
}

bool PellumiGdprManager::IsInitialized() { return State()._isInitialized; }

bool PellumiGdprManager::IsDoNotSell() {
    std::optional<bool>& cache = State()._isDoNotSell;
    // Only a stored 1 counts as true; a missing key reads as 0, so the default is false. The
    // preference is read once and then served from the cache.
    if (!cache) cache = Engine::PlayerPrefs::GetInt(DO_NOT_SELL_KEY, 0) == 1;
    return *cache;
}

void PellumiGdprManager::SetIsDoNotSell(bool value) {
    std::optional<bool>& cache = State()._isDoNotSell;
    // An empty cache equals neither true nor false, so the first call writes even if the
    // preference already holds that value. After IsDoNotSell has cached true, setting true again
    // writes nothing.
    if (cache == value) return;
    cache = value;
    Engine::PlayerPrefs::SetInt(DO_NOT_SELL_KEY, value ? 1 : 0);
}

// Unknown and Required both give None, so the answer can change as the consent flow moves on.
PellumiGdprType PellumiGdprManager::GdprType() {
    switch (Engine::ConsentSdk::Current().consentStatus()) {
        case Engine::ConsentStatus::Obtained: return PellumiGdprType::Default;
        case Engine::ConsentStatus::NotRequired:
            return PellumiGdprUtilities::IsCustomGdprRegion() ? PellumiGdprType::Custom : PellumiGdprType::None;
        case Engine::ConsentStatus::Unknown:
        case Engine::ConsentStatus::Required: break;
    }
    return PellumiGdprType::None;
}

void PellumiGdprManager::WhenGdprTypeKnown(std::function<void(PellumiGdprType)> onKnown) {
    if (!onKnown) return;
    // Only NotRequired depends on the region, so any other status is answered immediately, before
    // this call returns.
    if (Engine::ConsentSdk::Current().consentStatus() != Engine::ConsentStatus::NotRequired) {
        onKnown(GdprType());
        return;
    }
    // Asked again once the region is known, for the status as it stands then.
    PellumiGdprUtilities::WhenCustomGdprRegionKnown([onKnown = std::move(onKnown)](bool) { onKnown(GdprType()); });
}

void PellumiGdprManager::ShowPrivacyOptionsForm() {
    const std::shared_ptr<Engine::ConsentSdk> consent = Engine::ConsentSdk::CurrentShared();
    // Holds the SDK weakly, since the form may finish loading after the world has released it; in
    // that case nothing is shown.
    auto show = [weak = std::weak_ptr<Engine::ConsentSdk>(consent)] {
        if (const auto sdk = weak.lock())
            sdk->ShowPrivacyOptionsForm([](const std::optional<Engine::ConsentFormError>& error) {
                if (error) Engine::Log::Error("Show privacy options form with error: {}", error->message);
            });
    };
    if (consent->IsConsentFormAvailable()) {
        show();
        return;
    }
    // No form is ready yet, so it is loaded first and shown from the completion; a failed load is
    // logged and ends there.
    consent->LoadConsentForm([show](const std::optional<Engine::ConsentFormError>& error) {
        if (error) {
            Engine::Log::Error("Loading consent form with error: {}", error->message);
            return;
        }
        show();
    });
}

void PellumiGdprManager::OpenCustomGdpr() {
    PellumiGdprManager* manager = Engine::WorldSingleton<PellumiGdprManager>::Instance();
    if (manager && manager->customGdpr) manager->customGdpr->Open();
}

void PellumiGdprManager::CloseCustomGdpr() {
    PellumiGdprManager* manager = Engine::WorldSingleton<PellumiGdprManager>::Instance();
    if (manager && manager->customGdpr) manager->customGdpr->Close();
}

void PellumiGdprManager::OpenTermsOfUse() { Engine::Application::OpenURL(Engine::Settings::GetString("termsUrl")); }

void PellumiGdprManager::OpenPrivacyPolicy() { Engine::Application::OpenURL(Engine::Settings::GetString("privacyUrl")); }

}  // namespace PellumiStudio::PellumiLibs::GDPR
