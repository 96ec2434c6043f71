/*
 * Plays a simulated advert network through its whole cycle: initialisation, loading, showing an
 * overlay, rewarding, hiding and banners. The fixture installs a network in its own World and
 * records events as strings, so a test can compare both their content and their order. Requests
 * only queue their answers, which arrive when the world is stepped, so each call is followed by
 * StepFor or a single frame. The usual order is StartSdk, then a load, then a show. Helpers clear
 * the record on the way, leaving just the events under test.
 */
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/io/Application.h"
#include "platform/io/LogCapture.h"
#include "platform/sdk/AdSdk.h"
#include "platform/sdk/LocalAdNetwork.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/io/ScopedEnv.h"

using namespace Engine;

namespace {

// Accepted by its form alone. The network checks that a key is well formed, not that it belongs to
// an account.
const std::string kKey(86, 'k');
// Unit identifiers are 16 lowercase hexadecimal digits. Shorter or uppercase ones are refused in
// the tests below.
const std::string kInterstitial = "00112233aabbccdd";
const std::string kRewarded = "0123456789abcdef";
const std::string kBanner = "fedcba9876543210";

// A local network installed in a world of its own, with every event it delivers written down in order.
class LocalAdNetworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        Application::SetSystemLanguage(SystemLanguage::English);  // the video's words follow the device
        LocalAdNetwork::Options options;
        // Step lengths in the tests are chosen around these two values: 1.1 s is just past a load
        // and 4.1 s just past a video.
        options.loadDelaySeconds = 1;
        options.videoSeconds = 4;
        Install(options);
    }
    void TearDown() override { Application::ResetForTests(); }

    // May be called again within a test to replace the network. It subscribes to the new one,
    // while the existing record and the world are kept.
    void Install(LocalAdNetwork::Options options) {
        network = std::make_shared<LocalAdNetwork>(options);
        AdSdk::Install(network);
        Record();
    }

    // Turns each event into its description and unit, with the message added for failures. The
    // inner handlers keep the description as a bare pointer, which stays valid because string
    // literals are passed.
    void Record() {
        auto note = [this](const char* what) {
            return [this, what](const std::string& unit, const AdInfo&) { events.push_back(std::string(what) + " " + unit); };
        };
        auto noteFailure = [this](const char* what) {
            return [this, what](const std::string& unit, const AdErrorInfo& e) {
                events.push_back(std::string(what) + " " + unit + " " + e.message);
            };
        };
        auto noteDisplayFailure = [this](const char* what) {
            return [this, what](const std::string& unit, const AdErrorInfo& e, const AdInfo&) {
                events.push_back(std::string(what) + " " + unit + " " + e.message);
            };
        };
        recording.push_back(network->onSdkInitialized.Subscribe([this] { events.push_back("initialised"); }));
        recording.push_back(network->onBannerLoaded.Subscribe(note("banner loaded")));
        recording.push_back(network->onInterstitialLoaded.Subscribe(note("interstitial loaded")));
        recording.push_back(network->onInterstitialLoadFailed.Subscribe(noteFailure("interstitial load failed")));
        recording.push_back(network->onInterstitialDisplayed.Subscribe(note("interstitial displayed")));
        recording.push_back(network->onInterstitialDisplayFailed.Subscribe(noteDisplayFailure("interstitial display failed")));
        recording.push_back(network->onInterstitialHidden.Subscribe(note("interstitial hidden")));
        recording.push_back(network->onRewardedAdLoaded.Subscribe(note("rewarded loaded")));
        recording.push_back(network->onRewardedAdLoadFailed.Subscribe(noteFailure("rewarded load failed")));
        recording.push_back(network->onRewardedAdDisplayed.Subscribe(note("rewarded displayed")));
        recording.push_back(network->onRewardedAdDisplayFailed.Subscribe(noteDisplayFailure("rewarded display failed")));
        recording.push_back(network->onRewardedAdClicked.Subscribe(note("rewarded clicked")));
        recording.push_back(network->onRewardedAdHidden.Subscribe(note("rewarded hidden")));
        recording.push_back(network->onRewardedAdReceivedReward.Subscribe(
            [this](const std::string& unit, const AdReward&, const AdInfo&) { events.push_back("rewarded reward " + unit); }));
    }

    void StepFor(double seconds) {
        // Adding a half rounds to the nearest frame, so that 1.1 s gives 66 frames even if the
        // product comes out slightly below 66.
        const int frames = static_cast<int>(seconds * 60 + 0.5);
        for (int i = 0; i < frames; ++i) world.Step(1.0f / 60);
    }

    // Initialisation is answered on the frame after the call, hence the single step. The record is
    // then cleared so that tests start from an empty list.
    void StartSdk() {
        network->SetSdkKey(kKey);
        network->InitializeSdk();
        world.Step(1.0f / 60);
        ASSERT_TRUE(network->IsInitialized());
        events.clear();
    }

    // Needs StartSdk first, since an uninitialised network fails its loads. The wait of 1.1 s
    // passes the fixture's one-second delay.
    void LoadRewarded() {
        network->LoadRewardedAd(kRewarded);
        StepFor(1.1);
        ASSERT_TRUE(network->IsRewardedAdReady(kRewarded));
        events.clear();
    }

    // An overlay or banner attaches itself to a canvas like this one if it exists beforehand.
    static Canvas* SceneCanvas() {
        GameObject* go = GameObject::Create("Canvas");
        go->AddComponent<RectTransform>();
        return go->AddComponent<Canvas>();
    }

    World world;
    std::shared_ptr<LocalAdNetwork> network;
    std::vector<std::string> events;
    // Declared last and so destroyed first: the subscriptions go before the event list that their
    // handlers write to and before the network they listen to.
    std::vector<Engine::Subscription> recording;
};

using Events = std::vector<std::string>;

TEST_F(LocalAdNetworkTest, InitialisesFromTheFrameLoopOnlyWithAWellFormedKey) {
    LogCapture log;
    // A malformed key is reported in the log without being quoted, and initialisation never
    // completes.
    network->SetSdkKey("not-a-key");
    network->InitializeSdk();
    world.Step(1.0f / 60);
    EXPECT_FALSE(network->IsInitialized());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "SDK key is malformed"));
    EXPECT_FALSE(log.Contains("not-a-key"));

    network->SetSdkKey(kKey);
    network->InitializeSdk();
    EXPECT_TRUE(events.empty()) << "never inside the call";
    world.Step(1.0f / 60);
    EXPECT_EQ(events, Events{"initialised"});
    // Initialising again must not repeat the event. Six more frames give a second one time to
    // appear.
    network->InitializeSdk();
    StepFor(0.1);
    EXPECT_EQ(events.size(), 1u);
    EXPECT_FALSE(log.Contains(kKey));
}

TEST_F(LocalAdNetworkTest, LoadsAnswerAfterTheDelayInRealTimeEvenWhileThePauseHoldsTheGame) {
    StartSdk();
    // Game time is stopped from here on, so the load can only finish if its delay runs on unscaled
    // time.
    Time::SetTimeScale(0);
    network->LoadInterstitial(kInterstitial);
    network->LoadInterstitial(kInterstitial);  // the same load in flight
    // At 0.9 s the load is still pending, and the 0.2 s below takes it past one second. Two
    // requests for the same unit yield a single event.
    StepFor(0.9);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(network->IsInterstitialReady(kInterstitial));
    StepFor(0.2);
    EXPECT_EQ(events, Events{"interstitial loaded " + kInterstitial});
    EXPECT_TRUE(network->IsInterstitialReady(kInterstitial));
    EXPECT_FALSE(network->IsRewardedAdReady(kInterstitial)) << "a unit has one kind";
}

TEST_F(LocalAdNetworkTest, FailedLoadsComeFromTheFillRateInjectionAndBadRequests) {
    StartSdk();
    // The injected failures are used up one per load, so the first two fail and the third
    // succeeds.
    network->FailNextLoads(kRewarded, 2);
    for (int i = 0; i < 3; ++i) {
        network->LoadRewardedAd(kRewarded);
        StepFor(1.1);
    }
    EXPECT_EQ(events, (Events{"rewarded load failed " + kRewarded + " Injected load failure",
                              "rewarded load failed " + kRewarded + " Injected load failure", "rewarded loaded " + kRewarded}));

    events.clear();
    // A malformed unit is refused on the next frame, without the load delay. Asking whether such a
    // unit is ready throws instead of sending an event.
    network->LoadInterstitial("0123");
    world.Step(1.0f / 60);
    EXPECT_EQ(events, Events{"interstitial load failed 0123 Invalid ad unit identifier"});
    EXPECT_THROW(network->IsInterstitialReady("0123"), AdSdkError);
    EXPECT_THROW(network->IsRewardedAdReady("0123456789ABCDEF"), AdSdkError) << "lowercase only";

    LocalAdNetwork::Options empty;
    empty.fillRate = 0;
    // The new network hasn't been initialised, and that is reported ahead of the zero fill rate.
    // The same request gives "No fill" once StartSdk has run.
    Install(empty);
    events.clear();
    network->LoadInterstitial(kInterstitial);
    world.Step(1.0f / 60);
    EXPECT_EQ(events, Events{"interstitial load failed " + kInterstitial + " The SDK is not initialised"});
    StartSdk();
    network->LoadInterstitial(kInterstitial);
    // Longer than the usual 1.1 s because these options keep the default load delay instead of the
    // fixture's one second.
    StepFor(1.6);
    EXPECT_EQ(events, Events{"interstitial load failed " + kInterstitial + " No fill"});
}

TEST_F(LocalAdNetworkTest, AWatchedVideoCountsDownOnTheSceneCanvasThenPaysThenHides) {
    Canvas* canvas = SceneCanvas();
    StartSdk();
    LoadRewarded();
    Time::SetTimeScale(0);  // adverts play during the pause
    GameObject* menuButton = GameObject::Create("MenuButton", canvas->transform());
    // A selection made before the show lets the test see focus move to the close button and return
    // when the overlay goes.
    EventSystem::current().SetSelectedGameObject(menuButton);

    network->ShowRewardedAd(kRewarded);
    // The ad is spent as soon as the show begins, not when the video ends.
    EXPECT_FALSE(network->IsRewardedAdReady(kRewarded)) << "an ad is shown once";
    const AdVideoOverlay* overlay = network->overlay();
    ASSERT_NE(overlay, nullptr);
    GameObject* root = overlay->root();
    EXPECT_EQ(root->transform()->parent(), canvas->transform());
    EXPECT_EQ(root->transform()->Find("Label")->gameObject()->GetComponent<Text>()->text, "Advert");
    ASSERT_NE(root->GetComponent<Image>(), nullptr);
    ASSERT_NE(overlay->closeButton(), nullptr);
    EXPECT_EQ(overlay->countdown()->text, "4");
    EXPECT_EQ(EventSystem::current().currentSelectedGameObject(), overlay->closeButton()->gameObject());

    world.Step(1.0f / 60);
    EXPECT_EQ(events, Events{"rewarded displayed " + kRewarded});
    // About 1.52 s have been played, counting the frame above. The 2.48 s left read as 3, so the
    // countdown rounds up.
    StepFor(1.5);
    EXPECT_EQ(network->overlay()->countdown()->text, "3");
    // Brings the total just past 4 s, which ends the video. The reward has to come before the
    // hidden event.
    StepFor(2.5);
    EXPECT_EQ(events, (Events{"rewarded displayed " + kRewarded, "rewarded reward " + kRewarded, "rewarded hidden " + kRewarded}));
    EXPECT_FALSE(network->IsShowing());
    // The one child left is the menu button.
    EXPECT_EQ(canvas->transform()->childCount(), 1) << "the overlay is gone";
    EXPECT_EQ(EventSystem::current().currentSelectedGameObject(), menuButton);
}

TEST_F(LocalAdNetworkTest, ClosingBeforeTheEndPaysNothing) {
    StartSdk();
    LoadRewarded();
    network->ShowRewardedAd(kRewarded);
    StepFor(1);
    ASSERT_TRUE(network->IsShowing());
    // Pressed one second into a four-second video. The overlay closes at once, though its events
    // still wait for a frame.
    network->overlay()->closeButton()->Press();
    EXPECT_FALSE(network->IsShowing());
    // Runs well past the video's full length to show that no reward arrives late.
    StepFor(5);
    EXPECT_EQ(events, (Events{"rewarded displayed " + kRewarded, "rewarded hidden " + kRewarded}));
}

TEST_F(LocalAdNetworkTest, WithoutASceneCanvasTheOverlayBringsItsOwn) {
    StartSdk();
    network->LoadInterstitial(kInterstitial);
    StepFor(1.1);
    network->ShowInterstitial(kInterstitial);
    Transform* parent = network->overlay()->root()->transform()->parent();
    ASSERT_NE(parent, nullptr);
    // This reference tests false once its object is destroyed, so the canvas can still be asked
    // about after the overlay is gone. A plain pointer would dangle.
    const Ref<GameObject> ownCanvas = parent->gameObject();
    EXPECT_NE(ownCanvas->GetComponent<Canvas>(), nullptr);
    StepFor(4.1);
    EXPECT_EQ(events.back(), "interstitial hidden " + kInterstitial);
    EXPECT_FALSE(ownCanvas) << "removed with the overlay";
}

TEST_F(LocalAdNetworkTest, ShowsThatCannotDisplayReportItOnTheNextFrame) {
    StartSdk();
    // Nothing was loaded. The failure is reported by event on the next frame and not from the call
    // itself.
    network->ShowRewardedAd(kRewarded);
    world.Step(1.0f / 60);
    EXPECT_EQ(events, Events{"rewarded display failed " + kRewarded + " The ad is not ready"});

    events.clear();
    network->LoadRewardedAd(kRewarded);
    network->LoadInterstitial(kInterstitial);
    StepFor(1.1);
    events.clear();
    network->ShowRewardedAd(kRewarded);
    // Asked for in the same frame as the first show, which already holds the screen. The refusal
    // comes as an event and leaves this ad loaded for another try.
    network->ShowInterstitial(kInterstitial);
    world.Step(1.0f / 60);
    EXPECT_EQ(events, (Events{"rewarded displayed " + kRewarded,
                              "interstitial display failed " + kInterstitial + " Another ad is showing"}));
    EXPECT_TRUE(network->IsInterstitialReady(kInterstitial)) << "the refused ad is kept";

    network->CloseAd();
    // Unlike the refusal above, an injected display failure uses up the ad, so it is no longer
    // ready afterwards.
    network->FailNextShows(1);
    network->ShowInterstitial(kInterstitial);
    EXPECT_FALSE(network->IsShowing());
    EXPECT_FALSE(network->IsInterstitialReady(kInterstitial));
    world.Step(1.0f / 60);
    EXPECT_EQ(events.back(), "interstitial display failed " + kInterstitial + " Injected display failure");
}

TEST_F(LocalAdNetworkTest, TappingTheAdReportsAClick) {
    StartSdk();
    LoadRewarded();
    network->ShowRewardedAd(kRewarded);
    // The overlay's root is itself a button, which stands for the ad's surface. A tap reports a
    // click and doesn't end the video.
    network->overlay()->root()->GetComponent<Button>()->Press();
    world.Step(1.0f / 60);
    EXPECT_EQ(events, (Events{"rewarded displayed " + kRewarded, "rewarded clicked " + kRewarded}));
}

struct WatchCase {
    AdWatchPolicy policy;
    int rewardsOutOfTen;  // -1: some but not all
};

// Reuses the fixture and its recording, and adds a policy as the parameter, so that one test body
// runs once for each case.
class LocalAdNetworkWatch : public LocalAdNetworkTest, public ::testing::WithParamInterface<WatchCase> {};

TEST_P(LocalAdNetworkWatch, ThePolicyDecidesWhetherHeadlessVideosRunToTheEnd) {
    LocalAdNetwork::Options options;
    // Short times keep ten rounds quick. Each round waits 0.2 s for a load of 0.1 s and 2.1 s for
    // a video of 2 s. The fixed seed makes the random policy repeat from run to run.
    options.loadDelaySeconds = 0.1f;
    options.videoSeconds = 2;
    options.seed = 7;
    Install(options);
    // Set after Install, whose options bring a policy of their own.
    LocalAdNetwork::SetCurrentWatchPolicy(GetParam().policy);
    StartSdk();
    int rewards = 0;
    // Counts rewards directly instead of searching the record. It is declared after the counter
    // and so is released before the counter goes away.
    const Engine::Subscription counted =
        network->onRewardedAdReceivedReward.Subscribe([&](const std::string&, const AdReward&, const AdInfo&) { ++rewards; });
    for (int i = 0; i < 10; ++i) {
        network->LoadRewardedAd(kRewarded);
        StepFor(0.2);
        network->ShowRewardedAd(kRewarded);
        StepFor(2.1);
        // Whether a video was watched or cut short, it must be over before the next round, or the
        // next show would be refused.
        ASSERT_FALSE(network->IsShowing());
    }
    if (GetParam().rewardsOutOfTen >= 0) {
        EXPECT_EQ(rewards, GetParam().rewardsOutOfTen);
    } else {
        // A random policy must produce both outcomes within ten rounds, so anything from 1 to 9
        // passes.
        EXPECT_GT(rewards, 0);
        EXPECT_LT(rewards, 10);
    }
}

INSTANTIATE_TEST_SUITE_P(LocalAdNetwork, LocalAdNetworkWatch,
                         ::testing::Values(WatchCase{AdWatchPolicy::All, 10}, WatchCase{AdWatchPolicy::None, 0},
                                           WatchCase{AdWatchPolicy::Random, -1}));

TEST(LocalAdNetworkOptions, TheWatchPolicyComesFromTheEnvironment) {
    {
        // Each setting sits in its own scope, so that it is undone before the next one is made.
        EngineTests::ScopedEnv env(LocalAdNetwork::WATCH_ENV, "none");
        EXPECT_EQ(LocalAdNetwork::Options::FromSettings().watch, AdWatchPolicy::None);
    }
    {
        EngineTests::ScopedEnv env(LocalAdNetwork::WATCH_ENV, "sometimes");
        LogCapture log;
        // An unknown word falls back to the same policy as an unset variable, but logs an error.
        EXPECT_EQ(LocalAdNetwork::Options::FromSettings().watch, AdWatchPolicy::All);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "VORLANE_ADS_WATCH must be all, none or random"));
    }
    // With no value given, the variable is unset, which leaves the built-in defaults to be
    // checked.
    EngineTests::ScopedEnv env(LocalAdNetwork::WATCH_ENV, std::nullopt);
    const LocalAdNetwork::Options options = LocalAdNetwork::Options::FromSettings();
    EXPECT_EQ(options.watch, AdWatchPolicy::All);
    EXPECT_GT(options.loadDelaySeconds, 0);
    EXPECT_GT(options.videoSeconds, 0);
}

TEST_F(LocalAdNetworkTest, ABannerIsDrawnOnlyWhenLoadedAndShown) {
    Canvas* canvas = SceneCanvas();
    StartSdk();
    // Creating a banner also starts its load, so no separate load call is needed before the loaded
    // event.
    network->CreateBanner(kBanner, BannerPosition::BottomCenter);
    network->SetBannerExtraParameter(kBanner, "adaptive_banner", "true");
    network->SetBannerBackgroundColor(kBanner, Color::white());
    // Showing too early isn't an error. The request is remembered, and the view appears once the
    // load completes.
    network->ShowBanner(kBanner);
    EXPECT_EQ(canvas->transform()->childCount(), 0) << "nothing to show before it loaded";
    StepFor(1.1);
    EXPECT_EQ(events, Events{"banner loaded " + kBanner});
    ASSERT_EQ(canvas->transform()->childCount(), 1);
    auto* view = canvas->transform()->GetChild(0)->gameObject();
    EXPECT_EQ(view->GetComponent<Image>()->color, Color::white());
    const Rect rect = view->GetComponent<RectTransform>()->GetCanvasRect();
    EXPECT_FLOAT_EQ(rect.width, canvas->referenceResolution().x) << "adaptive: the screen's width";
    EXPECT_FLOAT_EQ(rect.y, 0) << "at the bottom";

    // Hiding switches the view off but keeps the banner's record, whereas destroying removes the
    // record as well.
    network->HideBanner(kBanner);
    EXPECT_FALSE(view->activeSelf());
    EXPECT_FALSE(network->Banner(kBanner)->visible);
    network->DestroyBanner(kBanner);
    EXPECT_EQ(network->Banner(kBanner), nullptr);
}

}  // namespace
