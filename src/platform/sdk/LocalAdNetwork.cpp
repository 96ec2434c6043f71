/*
 * Simulates an ad network inside the game: it tracks a load state per ad unit, plays one
 * full-screen video at a time and draws banners. A unit goes from Idle to Loading to Ready, and
 * showing a video returns it to Idle. Calls from the game change this state and queue their events
 * with Post; MainThreadFrame completes due loads, advances the video and then delivers the queue,
 * so handlers run from the frame and not inside the call that caused them. One seeded generator
 * decides both fills and random viewing.
 */
#include "platform/sdk/LocalAdNetwork.h"

#include "platform/core/Time.h"
#include "platform/io/Application.h"
#include "platform/io/Log.h"
#include "platform/io/Settings.h"
#include "platform/sdk/AdTexts.h"
#include "platform/sdk/AdUi.h"
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Engine {
namespace {

constexpr float kBannerHeight = 150;
constexpr float kFixedBannerWidth = 960;
constexpr const char* kNetworkName = "Local";

}  // namespace

LocalAdNetwork::Options LocalAdNetwork::Options::FromSettings() {
    Options options;
    // Out-of-range settings are pulled to the nearest usable value: a negative time becomes 0, and
    // a fill rate of 2 becomes 1.
    options.loadDelaySeconds = std::max(0.0f, Settings::GetFloat("adLoadDelaySeconds", options.loadDelaySeconds));
    options.fillRate = std::clamp(Settings::GetFloat("adFillRate", options.fillRate), 0.0f, 1.0f);
    options.videoSeconds = std::max(0.0f, Settings::GetFloat("adVideoSeconds", options.videoSeconds));
    // An unset and an empty variable both leave the default policy. An unknown word is logged and
    // leaves it as well.
    if (const char* watch = std::getenv(WATCH_ENV); watch && *watch) {
        if (auto policy = ParseAdWatchPolicy(watch))
            options.watch = *policy;
        else
            Log::Error("Ad network: {} must be all, none or random; videos are watched to the end", WATCH_ENV);
    }
    return options;
}

LocalAdNetwork::LocalAdNetwork() : LocalAdNetwork(Options{}) {}

// The same seed and the same sequence of calls repeat the same outcomes. Fills and random viewing
// share the generator, so one extra load shifts the later draws of both.
LocalAdNetwork::LocalAdNetwork(Options options) : options_(options), rng_(options.seed) {}

// Only the banners need removing by hand; a video still up is taken down by its overlay's own
// destructor.
LocalAdNetwork::~LocalAdNetwork() {
    for (auto& [id, banner] : banners_) {
        AdUi::Remove(banner.view);
        AdUi::Remove(banner.ownCanvas);
    }
}

// Gives null when the installed SDK is of another class, so callers must test the result.
LocalAdNetwork* LocalAdNetwork::Current() { return dynamic_cast<LocalAdNetwork*>(&AdSdk::Current()); }

void LocalAdNetwork::SetCurrentWatchPolicy(AdWatchPolicy policy) {
    if (LocalAdNetwork* network = Current())
        network->SetWatchPolicy(policy);
    else
        Log::Warning("Ad network: the installed ad SDK is not the local network; the watch policy is not applied");
}

// Exactly 16 characters from 0-9 and a-f: "0123456789abcdef" passes, the same text with a capital
// F does not.
bool LocalAdNetwork::IsValidAdUnitId(const std::string& adUnitId) {
    return adUnitId.size() == 16 &&
           std::all_of(adUnitId.begin(), adUnitId.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

bool LocalAdNetwork::IsValidSdkKey(const std::string& sdkKey) {
    return sdkKey.size() == 86 && std::all_of(sdkKey.begin(), sdkKey.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_';
           });
}

// The latest key decides: a malformed one after a good one clears validKey_. That blocks a later
// InitializeSdk but does not undo one already made.
void LocalAdNetwork::SetSdkKey(const std::string& sdkKey) {
    validKey_ = IsValidSdkKey(sdkKey);
    // Never the key itself: it is a secret.
    if (!validKey_) Log::Error("Ad network: the SDK key is malformed (86 letters, digits, '-' or '_' expected)");
}

void LocalAdNetwork::InitializeSdk() {
    // Repeated calls are ignored, so onSdkInitialized fires once. A refusal for a bad key sets
    // neither flag, so the call can be made again after a valid key.
    if (initializing_ || initialized_) return;
    if (!validKey_) {
        Log::Error("Ad network: cannot initialise without a valid SDK key; adverts stay off");
        return;
    }
    initializing_ = true;
    Post([this] {
        // Set at delivery and before the handlers run, so they can load ads at once. A load
        // requested earlier than this fails with NotInitialized.
        initialized_ = true;
        Log::Info("Ad network: initialised");
        onSdkInitialized.Invoke();
    });
}

// --- Loading -----------------------------------------------------------------------------------------

void LocalAdNetwork::FailNextLoads(const std::string& adUnitId, int count) { units_[adUnitId].failNextLoads = count; }

void LocalAdNetwork::Load(const std::string& adUnitId, Kind kind) {
    if (!initialized_) return PostLoadFailed(kind, adUnitId, {AdErrorInfo::NotInitialized, "The SDK is not initialised"});
    if (!IsValidAdUnitId(adUnitId)) return PostLoadFailed(kind, adUnitId, {AdErrorInfo::InvalidAdUnit, "Invalid ad unit identifier"});

    Unit& unit = units_[adUnitId];
    // Asking for another kind under the same id starts the unit afresh, dropping a pending or
    // ready ad. The injected failure count is carried over, since FailNextLoads may have set it
    // before the first load.
    if (unit.kind != kind) unit = Unit{kind, State::Idle, 0, unit.failNextLoads};
    if (unit.state == State::Loading) return;  // the answer to the first request serves both
    // A ready ad is reported as loaded again, with no new delay and no new draw.
    if (unit.state == State::Ready) return PostLoaded(kind, adUnitId);
    unit.state = State::Loading;
    // Requested at time 10 with a delay of 0.5, the load completes in the first frame at or after
    // 10.5.
    unit.loadDue = Time::unscaledTime() + options_.loadDelaySeconds;
}

void LocalAdNetwork::CompleteLoad(const std::string& adUnitId, Unit& unit) {
    std::optional<AdErrorInfo> error;
    // Injected failures come first and use no draw, so they leave the seeded sequence alone. Draw
    // stays below 1, so a fill rate of 1 always fills, and a rate of 0 never does.
    if (unit.failNextLoads > 0) {
        --unit.failNextLoads;
        error = AdErrorInfo{AdErrorInfo::Injected, "Injected load failure"};
    } else if (Draw() >= options_.fillRate) {
        error = AdErrorInfo{AdErrorInfo::NoFill, "No fill"};
    }
    unit.state = error ? State::Idle : State::Ready;
    if (unit.kind == Kind::Banner) {
        // The banner's view follows the result: a fill draws it if it was already asked to be
        // visible.
        if (auto it = banners_.find(adUnitId); it != banners_.end()) {
            it->second.state.loaded = !error;
            RefreshBannerView(it->second);
        }
    }
    if (error)
        PostLoadFailed(unit.kind, adUnitId, *error);
    else
        PostLoaded(unit.kind, adUnitId);
}

// The delivery keeps a reference to the event, which lives as long as the queue in the same
// object, but copies the id, since the caller's string may be gone by then.
void LocalAdNetwork::PostLoaded(Kind kind, const std::string& adUnitId) {
    AdEvent& event = kind == Kind::Banner ? onBannerLoaded : kind == Kind::Interstitial ? onInterstitialLoaded : onRewardedAdLoaded;
    Post([&event, adUnitId] { event.Invoke(adUnitId, Info(adUnitId)); });
}

void LocalAdNetwork::PostLoadFailed(Kind kind, const std::string& adUnitId, AdErrorInfo error) {
    AdFailedEvent& event =
        kind == Kind::Banner ? onBannerLoadFailed : kind == Kind::Interstitial ? onInterstitialLoadFailed : onRewardedAdLoadFailed;
    Post([&event, adUnitId, error] { event.Invoke(adUnitId, error); });
}

// Only full-screen ads come here; a kind other than Interstitial is reported on the rewarded
// event.
void LocalAdNetwork::PostDisplayFailed(Kind kind, const std::string& adUnitId, AdErrorInfo error) {
    AdDisplayFailedEvent& event = kind == Kind::Interstitial ? onInterstitialDisplayFailed : onRewardedAdDisplayFailed;
    Post([&event, adUnitId, error] { event.Invoke(adUnitId, error, Info(adUnitId)); });
}

void LocalAdNetwork::PostShowEvent(AdEvent& interstitialEvent, AdEvent& rewardedEvent, Kind kind, const std::string& adUnitId) {
    AdEvent& event = kind == Kind::Interstitial ? interstitialEvent : rewardedEvent;
    Post([&event, adUnitId] { event.Invoke(adUnitId, Info(adUnitId)); });
}

// A malformed id throws, while a well-formed one that was never loaded is simply not ready. The
// lookup uses find, so asking creates no unit.
bool LocalAdNetwork::IsReady(const std::string& adUnitId, Kind kind) const {
    if (!IsValidAdUnitId(adUnitId)) throw AdSdkError("Unknown ad unit identifier");
    const auto it = units_.find(adUnitId);
    return it != units_.end() && it->second.kind == kind && it->second.state == State::Ready;
}

void LocalAdNetwork::LoadInterstitial(const std::string& adUnitId) { Load(adUnitId, Kind::Interstitial); }
bool LocalAdNetwork::IsInterstitialReady(const std::string& adUnitId) { return IsReady(adUnitId, Kind::Interstitial); }
void LocalAdNetwork::LoadRewardedAd(const std::string& adUnitId) { Load(adUnitId, Kind::Rewarded); }
bool LocalAdNetwork::IsRewardedAdReady(const std::string& adUnitId) { return IsReady(adUnitId, Kind::Rewarded); }

// --- Showing -----------------------------------------------------------------------------------------

void LocalAdNetwork::ShowInterstitial(const std::string& adUnitId, const std::string&, const std::string&) {
    Show(adUnitId, Kind::Interstitial);
}

void LocalAdNetwork::ShowRewardedAd(const std::string& adUnitId, const std::string&, const std::string&) {
    Show(adUnitId, Kind::Rewarded);
}

void LocalAdNetwork::Show(const std::string& adUnitId, Kind kind) {
    // Tested before the unit is touched, so an ad refused because another is showing stays ready.
    if (showing_) return PostDisplayFailed(kind, adUnitId, {AdErrorInfo::AlreadyShowing, "Another ad is showing"});
    const auto it = units_.find(adUnitId);
    if (it == units_.end() || it->second.kind != kind || it->second.state != State::Ready)
        return PostDisplayFailed(kind, adUnitId, {AdErrorInfo::NotReady, "The ad is not ready"});
    // Cleared before the injected failure below, so a failed display uses up the ad too and a new
    // load is needed.
    it->second.state = State::Idle;  // an ad is shown once
    if (failNextShows_ > 0) {
        --failNextShows_;
        return PostDisplayFailed(kind, adUnitId, {AdErrorInfo::Injected, "Injected display failure"});
    }

    bool watchToEnd = true;
    if (options_.watch == AdWatchPolicy::None) watchToEnd = false;
    // Only Random draws here, so the other two policies do not disturb the fill sequence.
    if (options_.watch == AdWatchPolicy::Random) watchToEnd = Draw() < 0.5f;
    // Rounded up as in MainThreadFrame: a video of 2.5 seconds starts its countdown at 3.
    const int seconds = static_cast<int>(std::ceil(options_.videoSeconds));
    showing_.emplace(Showing{adUnitId, kind, Time::unscaledTime(), watchToEnd,
                             std::make_unique<AdVideoOverlay>(seconds, [this] { CloseAd(); }, [this] { ClickAd(); })});
    PostShowEvent(onInterstitialDisplayed, onRewardedAdDisplayed, kind, adUnitId);
}

// The close button ends the video as unwatched, however little of it is left, so it earns no
// reward.
void LocalAdNetwork::CloseAd() {
    if (showing_) EndShow(false);
}

void LocalAdNetwork::ClickAd() {
    if (!showing_ || showing_->kind != Kind::Rewarded) return;  // interstitial clicks are not reported
    // A click only queues the event; the video plays on.
    Post([this, adUnitId = showing_->adUnitId] { onRewardedAdClicked.Invoke(adUnitId, Info(adUnitId)); });
}

// Needs a video to be showing. The id and kind are copied before the reset destroys them, and
// showing_ is empty before the events go out, so a handler may show the next ad. The reward is
// queued ahead of the hidden event, so the game knows of it by the time the ad is reported gone.
void LocalAdNetwork::EndShow(bool watched) {
    const std::string adUnitId = showing_->adUnitId;
    const Kind kind = showing_->kind;
    showing_.reset();
    if (watched && kind == Kind::Rewarded)
        Post([this, adUnitId] { onRewardedAdReceivedReward.Invoke(adUnitId, AdReward{"Reward", 1}, Info(adUnitId)); });
    PostShowEvent(onInterstitialHidden, onRewardedAdHidden, kind, adUnitId);
}

// --- Banners -----------------------------------------------------------------------------------------

void LocalAdNetwork::CreateBanner(const std::string& adUnitId, BannerPosition position) {
    BannerSlot& banner = banners_[adUnitId];
    banner.state = BannerState{};
    banner.state.position = position;
    Load(adUnitId, Kind::Banner);
}

void LocalAdNetwork::SetBannerExtraParameter(const std::string& adUnitId, const std::string& key, const std::string& value) {
    const auto it = banners_.find(adUnitId);
    if (it == banners_.end() || key != "adaptive_banner") return;
    // Only the exact text "true" turns this on; another value turns it off.
    it->second.state.adaptive = value == "true";
    RefreshBannerView(it->second);
}

void LocalAdNetwork::SetBannerBackgroundColor(const std::string& adUnitId, Color color) {
    const auto it = banners_.find(adUnitId);
    if (it == banners_.end()) return;
    it->second.state.background = color;
    RefreshBannerView(it->second);
}

void LocalAdNetwork::ShowBanner(const std::string& adUnitId) {
    const auto it = banners_.find(adUnitId);
    if (it == banners_.end()) return;
    // May be set before the load is done: the wish is remembered, and CompleteLoad draws the
    // banner once it is filled.
    it->second.state.visible = true;
    RefreshBannerView(it->second);
}

void LocalAdNetwork::HideBanner(const std::string& adUnitId) {
    const auto it = banners_.find(adUnitId);
    if (it == banners_.end()) return;
    it->second.state.visible = false;
    RefreshBannerView(it->second);
}

void LocalAdNetwork::DestroyBanner(const std::string& adUnitId) {
    const auto it = banners_.find(adUnitId);
    if (it == banners_.end()) return;
    AdUi::Remove(it->second.view);
    AdUi::Remove(it->second.ownCanvas);
    banners_.erase(it);
    // Forgetting the unit also cancels a load in progress, which then reports nothing. Events
    // already queued are still delivered.
    units_.erase(adUnitId);
}

const LocalAdNetwork::BannerState* LocalAdNetwork::Banner(const std::string& adUnitId) const {
    const auto it = banners_.find(adUnitId);
    return it == banners_.end() ? nullptr : &it->second.state;
}

// Rebuilds the view from the slot's state instead of editing it, so each setter just changes a
// field and calls this. The old objects go first, which leaves nothing on screen for a hidden or
// unloaded banner.
void LocalAdNetwork::RefreshBannerView(BannerSlot& banner) {
    AdUi::Remove(banner.view);
    AdUi::Remove(banner.ownCanvas);
    banner.view = nullptr;
    banner.ownCanvas = nullptr;
    if (!banner.state.visible || !banner.state.loaded) return;

    // The same y serves as anchor and pivot, so the banner lies flush with its edge: 0 is the
    // bottom, 1 the top.
    const float y = banner.state.position == BannerPosition::BottomCenter ? 0.0f : 1.0f;
    AdUi::Placement placement{.anchorMin = {0.5f, y}, .anchorMax = {0.5f, y}, .pivot = {0.5f, y},
                              .sizeDelta = {kFixedBannerWidth, kBannerHeight}};
    // With anchors at both sides and a width delta of 0 the banner spans its parent's full width;
    // the height stays 150.
    if (banner.state.adaptive) {
        placement.anchorMin.x = 0;
        placement.anchorMax.x = 1;
        placement.sizeDelta.x = 0;
    }
    RectTransform* rect = AdUi::CreateRoot("AdBanner", placement, banner.ownCanvas);
    banner.view = rect->gameObject();
    rect->gameObject()->AddComponent<Image>()->color = banner.state.background;
    AdUi::AddLabel(rect, std::string(AdTexts::For(Application::systemLanguage()).advert), 56)->color = Color::black();
}

// --- Frame -------------------------------------------------------------------------------------------

void LocalAdNetwork::MainThreadFrame() {
    const double now = Time::unscaledTime();
    // CompleteLoad only queues events, so no handler can add or erase units during this loop.
    // Loads finished here are delivered at the end of this same frame.
    for (auto& [id, unit] : units_)
        if (unit.state == State::Loading && now >= unit.loadDue) CompleteLoad(id, unit);

    if (showing_) {
        const double elapsed = now - showing_->startedAt;
        const double length = options_.videoSeconds;
        // With a 10-second video, a skipping viewer ends it unwatched at 5 seconds and a patient
        // one ends it watched at 10. At 3.2 seconds elapsed the countdown shows 7, from 6.8
        // rounded up. A length of 0 ends in the first frame, and the skip test still comes first,
        // so it gives no reward.
        if (!showing_->watchToEnd && elapsed >= length / 2)
            EndShow(false);
        else if (elapsed >= length)
            EndShow(true);
        else
            showing_->overlay->SetRemaining(static_cast<int>(std::ceil(length - elapsed)));
    }

    // Deliveries posted by the handlers themselves wait for the next frame.
    delivering_.swap(pending_);
    // Handlers that call Post add to pending_, so the list being walked here does not change under
    // the loop.
    for (auto& delivery : delivering_) delivery();
    delivering_.clear();
}

void LocalAdNetwork::Post(std::function<void()> delivery) { pending_.push_back(std::move(delivery)); }

// 16777216 is 2^24, and a float holds whole numbers up to that exactly. From a 32-bit output the
// shift leaves 24 bits, so the result runs from 0 to just under 1: an output of 2^31 becomes 2^23
// and gives 0.5.
float LocalAdNetwork::Draw() { return static_cast<float>(rng_() >> 8) * (1.0f / 16777216.0f); }

AdInfo LocalAdNetwork::Info(const std::string& adUnitId) { return AdInfo{adUnitId, kNetworkName}; }

}  // namespace Engine
