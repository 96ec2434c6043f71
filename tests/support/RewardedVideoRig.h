#pragma once

#include "ads/FakeAdSdk.h"
#include "ads/MaxManager.h"
#include "platform/core/GameObject.h"
#include "platform/io/ScopedEnv.h"
#include "platform/sdk/AdSdk.h"

#include <algorithm>
#include <memory>
#include <string>

namespace VideoTests {

// Rewarded videos the test controls: the real ad wrapper on a recording SDK in the current world. The
// test says whether a video is ready and plays the SDK's events for the video that was shown.
class RewardedVideoRig {
public:
    std::shared_ptr<AdsTests::FakeAdSdk> sdk = std::make_shared<AdsTests::FakeAdSdk>();

    // Call with the world current, before the wrapper is created.
    RewardedVideoRig() { Engine::AdSdk::Install(sdk); }

    // The wrapper, as it stands once consent has let the SDK start.
    static MaxManager* CreateWrapper() {
        return Engine::GameObject::Create("MaxManager")->AddComponent<MaxManager>();
    }
    void StartSdk() const {
        MaxManager::instance()->Init();
        sdk->onSdkInitialized.Invoke();
    }

    void SetReady(bool ready) const { sdk->rewardedReady = ready; }
    int Shows() const {
        return static_cast<int>(std::count_if(sdk->calls.begin(), sdk->calls.end(), [](const std::string& call) {
            return call.starts_with("ShowRewardedAd");
        }));
    }
    int Interstitials() const {
        return static_cast<int>(std::count_if(sdk->calls.begin(), sdk->calls.end(), [](const std::string& call) {
            return call.starts_with("ShowInterstitial");
        }));
    }

    // What the SDK reports for the video on screen.
    void Reward() const { sdk->onRewardedAdReceivedReward.Invoke(Unit(), {"Reward", 1}, Info()); }
    void Hide() const { sdk->onRewardedAdHidden.Invoke(Unit(), Info()); }
    void FailToShow() const {
        sdk->onRewardedAdDisplayFailed.Invoke(Unit(), {Engine::AdErrorInfo::Injected, "Injected display failure"}, Info());
    }
    void WatchToTheEnd() const {
        Reward();
        Hide();
    }

private:
    static std::string Unit() { return MaxManager::instance() ? MaxManager::instance()->rewardedAdUnitId : std::string(); }
    static Engine::AdInfo Info() { return {Unit(), "Local"}; }

    EngineTests::ScopedEnv key_{MaxManager::SDK_KEY_ENV, "test-ad-sdk-key_" + std::string(70, 'k')};
};

}  // namespace VideoTests
