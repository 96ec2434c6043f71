/*
 * Replaces the ad network in tests with a recorder that has no behaviour of its own. Commands for
 * banners, interstitials and rewarded videos go as text into one shared list, so a test can
 * compare their order across ad kinds. Load requests are also kept with their game time, from
 * which retry delays are worked out. No event follows from a command, so a test that needs a load
 * to fail or a video to end invokes the inherited event.
 */
#pragma once

#include "platform/core/Time.h"
#include "platform/sdk/AdSdk.h"

#include <fmt/format.h>

#include <optional>
#include <string>
#include <vector>

namespace AdsTests {

// An ad SDK that only writes down what it is asked, in order, and answers readiness as the test sets
// it; the test raises the SDK's events itself.
class FakeAdSdk : public Engine::AdSdk {
public:
    struct Load {
        std::string adUnitId;
        double gameTime;
    };

    std::vector<std::string> calls;
    std::vector<Load> interstitialLoads, rewardedLoads;
    std::string sdkKey;
    bool interstitialReady = false;
    bool rewardedReady = false;
    std::optional<std::string> readinessError;  // thrown by both readiness queries

    void SetCreativeDebuggerEnabled(bool enabled) override { calls.push_back(fmt::format("SetCreativeDebuggerEnabled {}", enabled)); }
    void SetSdkKey(const std::string& key) override {
        // The value is kept apart from the call list, which records just the name, so a list
        // printed by a failed comparison does not show the key.
        sdkKey = key;
        calls.push_back("SetSdkKey");
    }
    void InitializeSdk() override { calls.push_back("InitializeSdk"); }
    // Stays false even after the test raises the initialised event, so the start can be learned
    // from the event but not from this query.
    bool IsInitialized() const override { return false; }
    void SetDoNotSell(bool doNotSell) override { calls.push_back(fmt::format("SetDoNotSell {}", doNotSell)); }

    void CreateBanner(const std::string& id, Engine::BannerPosition position) override {
        calls.push_back(fmt::format("CreateBanner {} {}", id, position == Engine::BannerPosition::BottomCenter ? "bottom" : "top"));
    }
    void SetBannerExtraParameter(const std::string& id, const std::string& key, const std::string& value) override {
        calls.push_back(fmt::format("SetBannerExtraParameter {} {} {}", id, key, value));
    }
    void SetBannerBackgroundColor(const std::string& id, Engine::Color c) override {
        calls.push_back(fmt::format("SetBannerBackgroundColor {} {} {} {} {}", id, c.r, c.g, c.b, c.a));
    }
    void ShowBanner(const std::string& id) override { calls.push_back("ShowBanner " + id); }
    void HideBanner(const std::string& id) override { calls.push_back("HideBanner " + id); }
    void DestroyBanner(const std::string& id) override { calls.push_back("DestroyBanner " + id); }

    void LoadInterstitial(const std::string& id) override {
        calls.push_back("LoadInterstitial " + id);
        interstitialLoads.push_back({id, Engine::Time::time()});
    }
    // The readiness queries leave no line in the call list, so a test that compares the whole list
    // does not depend on how often readiness is asked.
    bool IsInterstitialReady(const std::string&) override {
        if (readinessError) throw Engine::AdSdkError(*readinessError);
        return interstitialReady;
    }
    void ShowInterstitial(const std::string& id, const std::string& placement, const std::string& customData) override {
        calls.push_back(fmt::format("ShowInterstitial {} [{}] [{}]", id, placement, customData));
    }

    void LoadRewardedAd(const std::string& id) override {
        calls.push_back("LoadRewardedAd " + id);
        rewardedLoads.push_back({id, Engine::Time::time()});
    }
    bool IsRewardedAdReady(const std::string&) override {
        if (readinessError) throw Engine::AdSdkError(*readinessError);
        return rewardedReady;
    }
    void ShowRewardedAd(const std::string& id, const std::string& placement, const std::string& customData) override {
        calls.push_back(fmt::format("ShowRewardedAd {} [{}] [{}]", id, placement, customData));
    }
};

}  // namespace AdsTests
