#pragma once

#include "platform/core/Event.h"
#include "platform/math/Color.h"
#include "platform/sdk/AdErrorInfo.h"
#include "platform/sdk/AdInfo.h"
#include "platform/sdk/AdReward.h"
#include "platform/sdk/AdSdkError.h"
#include "platform/sdk/BannerPosition.h"

#include <memory>
#include <string>

namespace Engine {

// The ad-mediation SDK, as the game sees it: banner, interstitial and rewarded units addressed by their
// identifiers. Main thread only; every event is delivered from the frame loop, never inside the call
// that caused it. The readiness queries throw AdSdkError for a unit the SDK does not know.
class AdSdk {
public:
    using AdEvent = Event<const std::string& /*adUnitId*/, const AdInfo&>;
    using AdFailedEvent = Event<const std::string&, const AdErrorInfo&>;
    using AdDisplayFailedEvent = Event<const std::string&, const AdErrorInfo&, const AdInfo&>;
    using AdRewardEvent = Event<const std::string&, const AdReward&, const AdInfo&>;

    virtual ~AdSdk() = default;

    virtual void SetCreativeDebuggerEnabled(bool enabled) = 0;
    virtual void SetSdkKey(const std::string& sdkKey) = 0;
    // Initialises without a list of ad units; onSdkInitialized follows once the SDK is ready.
    virtual void InitializeSdk() = 0;
    virtual bool IsInitialized() const = 0;
    virtual void SetDoNotSell(bool doNotSell) = 0;

    virtual void CreateBanner(const std::string& adUnitId, BannerPosition position) = 0;
    virtual void SetBannerExtraParameter(const std::string& adUnitId, const std::string& key, const std::string& value) = 0;
    virtual void SetBannerBackgroundColor(const std::string& adUnitId, Color color) = 0;
    virtual void ShowBanner(const std::string& adUnitId) = 0;
    virtual void HideBanner(const std::string& adUnitId) = 0;
    virtual void DestroyBanner(const std::string& adUnitId) = 0;

    virtual void LoadInterstitial(const std::string& adUnitId) = 0;
    virtual bool IsInterstitialReady(const std::string& adUnitId) = 0;
    virtual void ShowInterstitial(const std::string& adUnitId, const std::string& placement = {},
                                  const std::string& customData = {}) = 0;

    virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
    virtual bool IsRewardedAdReady(const std::string& adUnitId) = 0;
    virtual void ShowRewardedAd(const std::string& adUnitId, const std::string& placement = {},
                                const std::string& customData = {}) = 0;

    // Called by the engine once a frame, on the main thread, after the clocks advanced.
    virtual void MainThreadFrame() {}

    Event<> onSdkInitialized;

    AdEvent onBannerLoaded;
    AdFailedEvent onBannerLoadFailed;

    AdEvent onInterstitialLoaded;
    AdFailedEvent onInterstitialLoadFailed;
    AdEvent onInterstitialDisplayed;
    AdDisplayFailedEvent onInterstitialDisplayFailed;
    AdEvent onInterstitialHidden;

    AdEvent onRewardedAdLoaded;
    AdFailedEvent onRewardedAdLoadFailed;
    AdEvent onRewardedAdDisplayed;
    AdDisplayFailedEvent onRewardedAdDisplayFailed;
    AdEvent onRewardedAdClicked;
    AdEvent onRewardedAdHidden;
    AdRewardEvent onRewardedAdReceivedReward;

    // The current world's SDK. Unless one was installed, a LocalAdNetwork configured from the settings
    // and the environment.
    static AdSdk& Current();
    // Replaces the current world's SDK (the front end, tests); empty goes back to the default.
    static void Install(std::shared_ptr<AdSdk> sdk);
};

}  // namespace Engine
