/*
 * Runs the interstitial and rewarded adverts through the ad SDK and creates a banner. The steps
 * depend on their order: Awake claims the singleton and reads the key, Start waits for the consent
 * manager, Init subscribes and starts the SDK, and OnSdkInitialized creates the adverts and
 * requests the first loads. From then on SDK events keep the cycle going: a failed load is retried
 * after a growing delay, and a closed advert loads the next. The callers' callbacks are held by
 * the manager, the last reward type and the closed event by the current World.
 */
#include "ads/MaxManager.h"

#include "consent/PellumiGdprManager.h"
#include "platform/core/World.h"
#include "platform/core/WorldSingleton.h"
#include "platform/core/WorldSystem.h"
#include "platform/io/Log.h"
#include "platform/io/Settings.h"
#include "platform/sdk/AdSdk.h"

#include <algorithm>
#include <utility>

namespace {

using PellumiStudio::PellumiLibs::GDPR::PellumiGdprManager;

constexpr int kMaxBackoffExponent = 6;  // retries settle at 64 s

// A malformed id is logged but still returned, so the caller gets the setting as it stands.
// Uppercase digits count as malformed.
std::string AdUnitIdSetting(const char* key) {
    std::string id = Engine::Settings::GetString(key);
    const bool wellFormed = id.size() == 16 && std::all_of(id.begin(), id.end(), [](char c) {
                                return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
                            });
    if (!wellFormed) Engine::Log::Error("MaxManager: the setting \"{}\" must be 16 lowercase hexadecimal digits", key);
    return id;
}

// Kept in the World and not in the manager, so lastReward and OnRewardedClosed work without an
// instance.
struct RewardedOutcome : Engine::WorldSystem {
    Engine::Event<> closed;
    MaxManager::VideoReward lastReward = MaxManager::VideoReward::Revive;
};

RewardedOutcome& Outcome() { return Engine::World::Current().Get<RewardedOutcome>(); }

// Callers raise the count first, so the first failure waits 2 s, the third 8 s, and the sixth and
// later ones 64 s. Taking the minimum before the shift keeps the shift within an int.
float BackoffSeconds(int attempt) { return static_cast<float>(1 << std::min(kMaxBackoffExponent, attempt)); }

}  // namespace

MaxManager::MaxManager()
    : bannerAdUnitId(AdUnitIdSetting("bannerAdUnitId")),
      interstitialAdUnitId(AdUnitIdSetting("interstitialAdUnitId")),
      rewardedAdUnitId(AdUnitIdSetting("rewardedAdUnitId")) {
    // The retries call Invoke with these strings, so both places must use the same names.
    Operation("LoadInterstitial", &MaxManager::LoadInterstitial);
    Operation("LoadRewardedAd", &MaxManager::LoadRewardedAd);
}

void MaxManager::Awake() {
    if (!Engine::WorldSingleton<MaxManager>::Claim(this, {.survivesSceneLoads = true})) return;
    sdkKey_ = Engine::Settings::Secret(SDK_KEY_ENV);
    if (!sdkKey_) Engine::Log::Error("MaxManager: {} is not set; adverts are off for this run", SDK_KEY_ENV);
    Engine::AdSdk::Current().SetCreativeDebuggerEnabled(false);
}

MaxManager* MaxManager::instance() { return Engine::WorldSingleton<MaxManager>::Instance(); }

MaxManager::VideoReward MaxManager::lastReward() { return Outcome().lastReward; }

void MaxManager::Start() {
    // The consent manager may call back after this object is gone, hence the Ref and its test.
    PellumiGdprManager::Instance()->Init([self = Engine::Ref<MaxManager>(this)] {
        if (self) self->Init();
    });
}

void MaxManager::Init() {
    // A second call from the consent manager would otherwise subscribe again and start the SDK
    // twice.
    if (initCalled_) return;
    initCalled_ = true;
    if (!sdkKey_) return;  // reported when the wrapper was created
    Engine::AdSdk& sdk = Engine::AdSdk::Current();
    // Subscribed before InitializeSdk, so that the event is caught even if it is raised during
    // that call.
    Keep(sdk.onSdkInitialized.Subscribe([this] { OnSdkInitialized(); }));
    sdk.SetSdkKey(*sdkKey_);
    sdk.InitializeSdk();
}

void MaxManager::OnSdkInitialized() {
    if (sdkInitialized_) return;
    // Set before the adverts are created: LoadInterstitial and LoadRewardedAd do nothing until it
    // is true, and the first loads would be lost.
    sdkInitialized_ = true;
    Engine::AdSdk& sdk = Engine::AdSdk::Current();
    InitializeBannerAds();
    InitializeInterstitialAds();
    sdk.SetCreativeDebuggerEnabled(false);
    InitializeRewardedAds();
    // Only here: a later change on the consent screen reaches the SDK at the next start.
    sdk.SetDoNotSell(PellumiGdprManager::IsDoNotSell());
}

void MaxManager::InitializeBannerAds() {
    Engine::AdSdk& sdk = Engine::AdSdk::Current();
    // The banner's loaded event needs no handler: the banner is never shown.
    sdk.CreateBanner(bannerAdUnitId, Engine::BannerPosition::BottomCenter);
    sdk.SetBannerExtraParameter(bannerAdUnitId, "adaptive_banner", "true");
    sdk.SetBannerBackgroundColor(bannerAdUnitId, Engine::Color{1, 1, 1, 1});
}

void MaxManager::InitializeInterstitialAds() {
    Engine::AdSdk& sdk = Engine::AdSdk::Current();
    // A successful load resets the count, so the next failure starts again at 2 s.
    Keep(sdk.onInterstitialLoaded.Subscribe([this](const std::string&, const Engine::AdInfo&) { retryAttemptInterstitial = 0; }));
    Keep(sdk.onInterstitialLoadFailed.Subscribe([this](const std::string&, const Engine::AdErrorInfo&) {
        ++retryAttemptInterstitial;
        Invoke("LoadInterstitial", BackoffSeconds(retryAttemptInterstitial));
    }));
    // Displayed needs nothing; a failed display keeps the stored callback uncalled.
    Keep(sdk.onInterstitialDisplayFailed.Subscribe(
        [this](const std::string&, const Engine::AdErrorInfo&, const Engine::AdInfo&) { LoadInterstitial(); }));
    Keep(sdk.onInterstitialHidden.Subscribe([this](const std::string&, const Engine::AdInfo&) {
        LoadInterstitial();
        // The slot is emptied before the call, so a callback runs once, and one that shows another
        // interstitial can store its successor without having it wiped.
        if (Callback onShown = std::exchange(onInterstitialShown, nullptr)) onShown();
    }));
    LoadInterstitial();
}

void MaxManager::InitializeRewardedAds() {
    Engine::AdSdk& sdk = Engine::AdSdk::Current();
    Keep(sdk.onRewardedAdLoaded.Subscribe([this](const std::string&, const Engine::AdInfo&) { retryAttemptRewarded = 0; }));
    Keep(sdk.onRewardedAdLoadFailed.Subscribe([this](const std::string&, const Engine::AdErrorInfo&) {
        ++retryAttemptRewarded;
        Invoke("LoadRewardedAd", BackoffSeconds(retryAttemptRewarded));
    }));
    // Displayed and clicked need nothing.
    Keep(sdk.onRewardedAdDisplayFailed.Subscribe([this](const std::string&, const Engine::AdErrorInfo&, const Engine::AdInfo&) {
        LoadRewardedAd();
        // A failed display raises the same event as a closed video, so a listener waiting for the
        // end hears of it either way.
        OnRewardedClosed().Invoke();
    }));
    Keep(sdk.onRewardedAdHidden.Subscribe([this](const std::string&, const Engine::AdInfo&) {
        LoadRewardedAd();
        OnRewardedClosed().Invoke();
    }));
    // Earning and closing are separate events: the callback runs only here, while closing raises
    // the closed event with or without a reward.
    Keep(sdk.onRewardedAdReceivedReward.Subscribe([this](const std::string&, const Engine::AdReward&, const Engine::AdInfo&) {
        // Cleared first: the callback may well ask for the next video.
        if (Callback onRewarded = std::exchange(onRewardEarned, nullptr)) onRewarded();
    }));
    LoadRewardedAd();
}

// When nothing is ready, onShown is discarded uncalled and a load is requested instead, so a
// caller must not depend on the callback to go on.
void MaxManager::ShowInterstitial(Callback onShown) {
    if (!IsInterstitialReady()) {
        LoadInterstitial();
        return;
    }
    // Stored before the show, so that an event raised during that call already finds it.
    onInterstitialShown = std::move(onShown);
    Engine::AdSdk::Current().ShowInterstitial(interstitialAdUnitId);
}

bool MaxManager::IsInterstitialReady() {
    try {
        // An exception from the SDK is logged and counts as not ready, which sends
        // ShowInterstitial down its loading path.
        return Engine::AdSdk::Current().IsInterstitialReady(interstitialAdUnitId);
    } catch (const std::exception& e) {
        Engine::Log::Error("Exception : {}", e.what());
        return false;
    }
}

void MaxManager::LoadInterstitial() {
    // Until the SDK has started this does nothing, so it may be called early; OnSdkInitialized
    // makes the first real request.
    if (sdkInitialized_) Engine::AdSdk::Current().LoadInterstitial(interstitialAdUnitId);
}

// Without a manager nothing is recorded and onFinish is dropped. With one, the reward type is
// stored before readiness is tested, so lastReward changes even when no video is shown.
void MaxManager::ShowRewardVideo(VideoReward rewardType, Callback onFinish) {
    MaxManager* wrapper = instance();
    if (!wrapper) return;
    Outcome().lastReward = rewardType;
    wrapper->ShowRewarded(std::move(onFinish));
}

// As with interstitials, a callback given while no video is ready is discarded and a load is
// requested.
void MaxManager::ShowRewarded(Callback onRewarded) {
    if (!IsRewardedReadyForMax()) {
        LoadRewardedAd();
        return;
    }
    onRewardEarned = std::move(onRewarded);
    Engine::AdSdk::Current().ShowRewardedAd(rewardedAdUnitId);
}

Engine::Event<>& MaxManager::OnRewardedClosed() { return Outcome().closed; }

bool MaxManager::IsRewardedReady() { return IsRewardedReadyForMax(); }

bool MaxManager::IsRewardedReadyForMax() {
    try {
        return Engine::AdSdk::Current().IsRewardedAdReady(rewardedAdUnitId);
    } catch (const std::exception& e) {
        Engine::Log::Error("Exception : {}", e.what());
        return false;
    }
}

void MaxManager::LoadRewardedAd() {
    if (sdkInitialized_) Engine::AdSdk::Current().LoadRewardedAd(rewardedAdUnitId);
}

void MaxManager::BannerDestroy() {
    // The banner is created only after the SDK has started, so before that there is nothing to
    // destroy.
    if (sdkInitialized_) Engine::AdSdk::Current().DestroyBanner(bannerAdUnitId);
}
