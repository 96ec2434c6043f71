#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/sdk/AdSdk.h"
#include "platform/sdk/AdVideoOverlay.h"
#include "platform/sdk/AdWatchPolicy.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace Engine {

// The ad network on the desktop. Any identifier of 16 lowercase hexadecimal digits is a unit. A load
// answers after loadDelaySeconds with an ad (at the fill rate) or a "No fill"; a full-screen ad opens
// AdVideoOverlay for videoSeconds. Watched to the end, a rewarded ad reports its reward, then that it
// was hidden; closed before, it is only hidden. Everything runs on real time, so adverts play while
// the game is paused. The SDK key is checked for its form and not kept.
class LocalAdNetwork : public AdSdk {
public:
    static constexpr const char* WATCH_ENV = "VORLANE_ADS_WATCH";

    struct Options {
        float loadDelaySeconds = 1.5f;
        float fillRate = 1;  // share of loads that find an ad, 0..1
        float videoSeconds = 5;
        AdWatchPolicy watch = AdWatchPolicy::All;
        uint32_t seed = 1;  // fill and watch draws

        // The settings "adLoadDelaySeconds", "adFillRate" and "adVideoSeconds"; the watch policy from
        // VORLANE_ADS_WATCH.
        static Options FromSettings();
    };

    struct BannerState {
        BannerPosition position = BannerPosition::BottomCenter;
        bool loaded = false;
        bool visible = false;
        bool adaptive = false;
        Color background = Color::black();
    };

    LocalAdNetwork();
    explicit LocalAdNetwork(Options options);
    ~LocalAdNetwork() override;
    LocalAdNetwork(const LocalAdNetwork&) = delete;
    LocalAdNetwork& operator=(const LocalAdNetwork&) = delete;

    void SetCreativeDebuggerEnabled(bool enabled) override { creativeDebugger_ = enabled; }
    void SetSdkKey(const std::string& sdkKey) override;
    void InitializeSdk() override;
    bool IsInitialized() const override { return initialized_; }
    void SetDoNotSell(bool doNotSell) override { doNotSell_ = doNotSell; }

    void CreateBanner(const std::string& adUnitId, BannerPosition position) override;
    void SetBannerExtraParameter(const std::string& adUnitId, const std::string& key, const std::string& value) override;
    void SetBannerBackgroundColor(const std::string& adUnitId, Color color) override;
    void ShowBanner(const std::string& adUnitId) override;
    void HideBanner(const std::string& adUnitId) override;
    void DestroyBanner(const std::string& adUnitId) override;

    void LoadInterstitial(const std::string& adUnitId) override;
    bool IsInterstitialReady(const std::string& adUnitId) override;
    void ShowInterstitial(const std::string& adUnitId, const std::string& placement = {},
                          const std::string& customData = {}) override;

    void LoadRewardedAd(const std::string& adUnitId) override;
    bool IsRewardedAdReady(const std::string& adUnitId) override;
    void ShowRewardedAd(const std::string& adUnitId, const std::string& placement = {},
                        const std::string& customData = {}) override;

    void MainThreadFrame() override;

    // Failure injection: the unit's next `count` loads fail, whatever the fill rate.
    void FailNextLoads(const std::string& adUnitId, int count);
    // The next `count` shows of a ready ad fail to display; the ad is used up.
    void FailNextShows(int count) { failNextShows_ = count; }
    void SetWatchPolicy(AdWatchPolicy policy) { options_.watch = policy; }
    // The current world's SDK when it is a local network (the headless runner sets its policy).
    static LocalAdNetwork* Current();
    static void SetCurrentWatchPolicy(AdWatchPolicy policy);

    // What is on screen and what the SDK was told.
    bool IsShowing() const { return showing_.has_value(); }
    const AdVideoOverlay* overlay() const { return showing_ ? showing_->overlay.get() : nullptr; }
    // The overlay's close button: ends the ad now; before the end it pays nothing.
    void CloseAd();
    const BannerState* Banner(const std::string& adUnitId) const;
    bool creativeDebuggerEnabled() const { return creativeDebugger_; }
    bool doNotSell() const { return doNotSell_; }
    bool hasValidSdkKey() const { return validKey_; }

    static bool IsValidAdUnitId(const std::string& adUnitId);
    // 86 letters, digits, "-" or "_".
    static bool IsValidSdkKey(const std::string& sdkKey);

private:
    enum class Kind { Banner, Interstitial, Rewarded };
    enum class State { Idle, Loading, Ready };
    struct Unit {
        Kind kind = Kind::Interstitial;
        State state = State::Idle;
        double loadDue = 0;
        int failNextLoads = 0;
    };
    struct BannerSlot {
        BannerState state;
        Ref<GameObject> view, ownCanvas;
    };
    struct Showing {
        std::string adUnitId;
        Kind kind;
        double startedAt;
        bool watchToEnd;
        std::unique_ptr<AdVideoOverlay> overlay;
    };

    void Load(const std::string& adUnitId, Kind kind);
    void CompleteLoad(const std::string& adUnitId, Unit& unit);
    bool IsReady(const std::string& adUnitId, Kind kind) const;
    void Show(const std::string& adUnitId, Kind kind);
    void EndShow(bool watched);
    void RefreshBannerView(BannerSlot& banner);
    void ClickAd();
    float Draw();
    void PostLoaded(Kind kind, const std::string& adUnitId);
    void PostLoadFailed(Kind kind, const std::string& adUnitId, AdErrorInfo error);
    void PostDisplayFailed(Kind kind, const std::string& adUnitId, AdErrorInfo error);
    // The interstitial's or the rewarded ad's event, by kind.
    void PostShowEvent(AdEvent& interstitialEvent, AdEvent& rewardedEvent, Kind kind, const std::string& adUnitId);
    void Post(std::function<void()> delivery);
    static AdInfo Info(const std::string& adUnitId);

    Options options_;
    std::mt19937 rng_;
    bool creativeDebugger_ = true;  // the SDK's own default
    bool validKey_ = false;
    bool initializing_ = false;
    bool initialized_ = false;
    bool doNotSell_ = false;
    int failNextShows_ = 0;
    std::map<std::string, Unit> units_;
    std::map<std::string, BannerSlot> banners_;
    std::optional<Showing> showing_;
    std::vector<std::function<void()>> pending_, delivering_;
};

}  // namespace Engine
