#pragma once

#include "ads/VideoReward.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

#include <functional>
#include <optional>
#include <string>

// The only component that talks to the ad SDK. It starts the SDK once the consent step allows it,
// keeps the interstitial and the rewarded video loaded (failed loads retry after 2, 4, ... 64 s) and
// calls a rewarded video's caller back only when the video earned its reward. One wrapper per run,
// kept across scene loads; a duplicate destroys its own object.
//
// The SDK key is read from the environment (VORLANE_AD_SDK_KEY) and only ever handed to the SDK;
// without it adverts stay off for the run. The ad-unit ids are the build settings "bannerAdUnitId",
// "interstitialAdUnitId" and "rewardedAdUnitId".
class MaxManager : public Engine::Component {
public:
    using Callback = std::function<void()>;
    using VideoReward = Quillfen::Vorlane::VideoReward;

    static constexpr const char* SDK_KEY_ENV = "VORLANE_AD_SDK_KEY";

    const std::string bannerAdUnitId;
    const std::string interstitialAdUnitId;
    const std::string rewardedAdUnitId;

    // The current world's wrapper, or null.
    static MaxManager* instance();

    MaxManager();

    void Awake() override;
    // Hands Init to the consent manager, which runs it once adverts may be requested.
    void Start() override;

    // The start-up action: starts the SDK; the units are set up when it reports that it is ready.
    void Init();

    // Not ready: requests a load and drops `onShown`. Otherwise `onShown` runs when the ad is closed.
    void ShowInterstitial(Callback onShown = {});
    bool IsInterstitialReady();
    void LoadInterstitial();

    // Records what the video pays (read back through lastReward() inside the callback), then shows it.
    // Nothing happens without a living wrapper.
    static void ShowRewardVideo(VideoReward rewardType, Callback onFinish);
    // Not ready: requests a load and drops `onRewarded`. Otherwise `onRewarded` runs once, when the
    // SDK reports the reward; a video closed early or failing to show never calls it.
    void ShowRewarded(Callback onRewarded);
    // Fired whenever a rewarded video that was shown is over: closed, after its reward or without
    // one, or failed to show. The only way a caller learns that a video it asked for did not pay.
    // Belongs to the current world.
    static Engine::Event<>& OnRewardedClosed();
    // Never fails: an SDK error is logged and reads as not ready.
    bool IsRewardedReady();
    bool IsRewardedReadyForMax();
    void LoadRewardedAd();

    // The banner is created but never made visible.
    void BannerShow() {}
    void BannerHide() {}
    void BannerDestroy();

    // The wrapper applies no pacing of its own.
    bool isItTimeToShowInterstitial() const { return true; }

    // What the last requested video pays; kept per world.
    static VideoReward lastReward();

private:
    void OnSdkInitialized();
    void InitializeBannerAds();
    void InitializeInterstitialAds();
    void InitializeRewardedAds();

    std::optional<std::string> sdkKey_;
    Callback onInterstitialShown;
    Callback onRewardEarned;
    int retryAttemptInterstitial = 0;
    int retryAttemptRewarded = 0;
    bool initCalled_ = false;
    bool sdkInitialized_ = false;  // loads wait for the SDK: it is never touched before consent

    ENGINE_FIELDS(MaxManager, Engine::Component);
};
