/*
 * Checks the advert wrapper call by call against a recording SDK, with the test playing the
 * network by invoking its events. A usual test gets a started wrapper with empty records, sets
 * readiness, asks for an advert, raises the events of its life and compares the recorded calls and
 * the callbacks that ran. Other tests stop before the start to check what consent and the key hold
 * back. Loads are never filled by themselves, so what is ready and when a load fails is decided by
 * the test alone.
 */
#include "ads/MaxManager.h"

#include "ads/FakeAdSdk.h"
#include "consent/ConsentTestSupport.h"
#include "consent/PellumiGdprManager.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/io/LogCapture.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/sdk/ConsentSdk.h"
#include "platform/sdk/LocalConsentSdk.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/io/ScopedEnv.h"

using namespace Engine;
using AdsTests::FakeAdSdk;
using PellumiStudio::PellumiLibs::GDPR::PellumiGdprManager;
using Quillfen::Vorlane::VideoReward;

namespace {

const std::string kSentinelKey = "SENTINEL-ad-sdk-key_" + std::string(66, 'Q');

// A wrapper on a recording SDK, with the key in the environment. The consent form waits for an answer
// that only the test gives, so the SDK starts when a test calls the start-up action or answers.
class MaxManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Stored choices such as do-not-sell change what the wrapper tells the SDK, so they are
        // cleared both before and after a test.
        PlayerPrefs::DeleteAll();
        AdSdk::Install(sdk);
        ConsentSdk::Install(consent);
    }
    void TearDown() override { PlayerPrefs::DeleteAll(); }

    // Frames with time between them for the consent SDK's thread; false if `done` never holds.
    bool StepUntil(const std::function<bool()>& done) {
        // At most 600 frames, or 10 s of game time; the sleeps add at least 0.6 s of real time in
        // which the other thread can deliver its answer.
        for (int i = 0; i < 600 && !done(); ++i) {
            world.Step(1.0f / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }

    MaxManager* CreateWrapper() {
        MaxManager* wrapper = GameObject::Create("MaxManager")->AddComponent<MaxManager>();
        world.Step(1.0f / 60);
        return wrapper;
    }

    // The wrapper with the SDK started and the units set up; the calls so far forgotten.
    MaxManager* StartedWrapper() {
        MaxManager* wrapper = CreateWrapper();
        // Calling the action directly goes past the consent form. The event then makes the wrapper
        // create the banner and request its first loads, and all three records are cleared so that
        // tests count from zero.
        wrapper->Init();
        sdk->onSdkInitialized.Invoke();
        sdk->calls.clear();
        sdk->interstitialLoads.clear();
        sdk->rewardedLoads.clear();
        return wrapper;
    }

    void StepFor(double seconds, float dt = 1.0f / 60) {
        // Rounds to the nearest frame: 20 s in steps of 0.25 gives 80 frames.
        const int frames = static_cast<int>(seconds / dt + 0.5);
        for (int i = 0; i < frames; ++i) world.Step(dt);
    }

    // Compares the whole line, so the ad unit and arguments must match as well as the command.
    bool Called(const std::string& call) const { return std::find(sdk->calls.begin(), sdk->calls.end(), call) != sdk->calls.end(); }

    EngineTests::ScopedEnv key{MaxManager::SDK_KEY_ENV, kSentinelKey};
    World world;
    std::shared_ptr<FakeAdSdk> sdk = std::make_shared<FakeAdSdk>();
    // Consent is required here, so a form comes up and holds the start back until it is answered.
    std::shared_ptr<LocalConsentSdk> consent = std::make_shared<LocalConsentSdk>(ConsentTests::Options(true));
    AdInfo info;
};

TEST_F(MaxManagerTest, TheSdkIsOnlyToldToHideItsDebuggerUntilTheStartUpActionRuns) {
    MaxManager* wrapper = CreateWrapper();
    EXPECT_EQ(MaxManager::instance(), wrapper);
    // Two seconds pass with the form unanswered, to show that waiting alone does not start the
    // SDK.
    StepFor(2);
    EXPECT_EQ(sdk->calls, std::vector<std::string>{"SetCreativeDebuggerEnabled false"});
    EXPECT_FALSE(wrapper->IsRewardedReady());

    wrapper->Init();
    EXPECT_EQ(sdk->calls, (std::vector<std::string>{"SetCreativeDebuggerEnabled false", "SetSdkKey", "InitializeSdk"}));
    EXPECT_EQ(sdk->sdkKey, kSentinelKey);
    wrapper->Init();
    EXPECT_EQ(sdk->calls.size(), 3u) << "the SDK starts once";

    sdk->calls.clear();
    sdk->onSdkInitialized.Invoke();
    const std::string& banner = wrapper->bannerAdUnitId;
    // The whole list is compared, so this fixes the order of the set-up too. The do-not-sell
    // choice comes last, which another test relies on when it reads the final call.
    EXPECT_EQ(sdk->calls, (std::vector<std::string>{
                              "CreateBanner " + banner + " bottom",
                              "SetBannerExtraParameter " + banner + " adaptive_banner true",
                              "SetBannerBackgroundColor " + banner + " 1 1 1 1",
                              "LoadInterstitial " + wrapper->interstitialAdUnitId,
                              "SetCreativeDebuggerEnabled false",
                              "LoadRewardedAd " + wrapper->rewardedAdUnitId,
                              "SetDoNotSell false",
                          }));
}

TEST_F(MaxManagerTest, TheConsentStepRunsTheStartUpAction) {
    CreateWrapper();
    ASSERT_TRUE(StepUntil([&] { return consent->ShownForm().has_value(); }));
    EXPECT_EQ(sdk->calls, std::vector<std::string>{"SetCreativeDebuggerEnabled false"}) << "not while the form is up";
    consent->Answer(true);
    // The answer travels through the consent SDK's thread, so frames must pass before the start-up
    // action is seen.
    ASSERT_TRUE(StepUntil([&] { return Called("InitializeSdk"); }));
    EXPECT_EQ(sdk->calls, (std::vector<std::string>{"SetCreativeDebuggerEnabled false", "SetSdkKey", "InitializeSdk"}));
    EXPECT_EQ(sdk->sdkKey, kSentinelKey);
}

TEST_F(MaxManagerTest, TheSdkHearsTheStoredDoNotSellChoiceWhenItStarts) {
    // Stored before the wrapper exists, as a choice from an earlier run would be.
    PlayerPrefs::SetInt(PellumiGdprManager::DO_NOT_SELL_KEY, 1);
    MaxManager* wrapper = CreateWrapper();
    wrapper->Init();
    sdk->onSdkInitialized.Invoke();
    EXPECT_EQ(sdk->calls.back(), "SetDoNotSell true");
}

TEST_F(MaxManagerTest, TheAdUnitIdsAreWellFormedBuildSettings) {
    // Recording begins before the wrapper is created, so an error logged while it reads its
    // settings is counted.
    LogCapture log;
    MaxManager* wrapper = CreateWrapper();
    for (const std::string* id : {&wrapper->bannerAdUnitId, &wrapper->interstitialAdUnitId, &wrapper->rewardedAdUnitId}) {
        // The length is checked first because an empty id would pass the character search below.
        ASSERT_EQ(id->size(), 16u);
        EXPECT_EQ(id->find_first_not_of("0123456789abcdef"), std::string::npos) << *id;
    }
    EXPECT_NE(wrapper->interstitialAdUnitId, wrapper->rewardedAdUnitId);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(MaxManagerTest, BeforeTheSdkStartsNothingIsReadyAndNothingIsRequested) {
    MaxManager* wrapper = CreateWrapper();
    // Removes the debugger call made on creation, so an empty list at the end means that none of
    // the requests reached the SDK.
    sdk->calls.clear();
    int paid = 0;
    MaxManager::ShowRewardVideo(VideoReward::Gems, [&] { ++paid; });
    wrapper->ShowInterstitial([&] { ++paid; });
    wrapper->BannerDestroy();
    EXPECT_FALSE(wrapper->IsRewardedReady());
    EXPECT_EQ(MaxManager::lastReward(), VideoReward::Gems);
    EXPECT_TRUE(sdk->calls.empty()) << "the SDK is not touched before consent";
    EXPECT_EQ(paid, 0);
}

// Member pointers let one test body cover both ad kinds: they select the list of loads to watch
// and the events to raise. All three must belong to the same kind, or the helper waits on a list
// that does not grow. The name serves as the suffix of the test's name.
struct BackoffCase {
    const char* unit;
    std::vector<FakeAdSdk::Load> FakeAdSdk::*loads;
    AdSdk::AdFailedEvent AdSdk::*failed;
    AdSdk::AdEvent AdSdk::*loaded;
};

class MaxManagerBackoff : public MaxManagerTest, public ::testing::WithParamInterface<BackoffCase> {
protected:
    // Seconds of game time from a failed load to the retry the wrapper schedules.
    double NextRetryDelay() {
        const BackoffCase& c = GetParam();
        std::vector<FakeAdSdk::Load>& loads = (*sdk).*c.loads;
        const size_t before = loads.size();
        const double failedAt = Time::time();
        (sdk.get()->*c.failed).Invoke("unit", AdErrorInfo{AdErrorInfo::NoFill, "No fill"});
        // The limit is 400 steps of 0.25 s, or 100 s, which is longer than the 64 s cap. A quarter
        // second is exact in binary, so the measured delays can be compared with whole numbers
        // without a tolerance.
        for (int i = 0; i < 400 && loads.size() == before; ++i) world.Step(0.25f);
        // No retry in time, or more than one in the same frame, gives -1, which matches none of
        // the expected delays.
        if (loads.size() != before + 1) return -1;
        return loads.back().gameTime - failedAt;
    }
};

TEST_P(MaxManagerBackoff, FailedLoadsRetryAfterDoublingDelaysCappedAt64sAndASuccessResetsThem) {
    StartedWrapper();
    std::vector<double> delays;
    // Seven failures in a row without a success: the sixth reaches 64 s and the seventh shows that
    // it does not double to 128.
    for (int i = 0; i < 7; ++i) delays.push_back(NextRetryDelay());
    EXPECT_EQ(delays, (std::vector<double>{2, 4, 8, 16, 32, 64, 64}));

    (sdk.get()->*GetParam().loaded).Invoke("unit", info);
    // The count starts again after a success, so the waits are 2 and then 4 s, and the next
    // failure below waits 8 s.
    EXPECT_EQ(NextRetryDelay(), 2);
    EXPECT_EQ(NextRetryDelay(), 4);

    // The retry is a delayed step of the game: it stands still while the game is paused.
    std::vector<FakeAdSdk::Load>& loads = (*sdk).*GetParam().loads;
    const size_t before = loads.size();
    (sdk.get()->*GetParam().failed).Invoke("unit", AdErrorInfo{AdErrorInfo::NoFill, "No fill"});
    Time::SetTimeScale(0);
    // Twenty seconds of frames are well over the pending 8 s, so a retry that ran on real frame
    // time would have fired here.
    StepFor(20, 0.25f);
    EXPECT_EQ(loads.size(), before);
    Time::SetTimeScale(1);
    // Exactly the full 8 s are needed after the pause, since none of the paused time counted.
    StepFor(8, 0.25f);
    EXPECT_EQ(loads.size(), before + 1);
}

INSTANTIATE_TEST_SUITE_P(MaxManager, MaxManagerBackoff,
                         ::testing::Values(BackoffCase{"interstitial", &FakeAdSdk::interstitialLoads,
                                                       &AdSdk::onInterstitialLoadFailed, &AdSdk::onInterstitialLoaded},
                                           BackoffCase{"rewarded", &FakeAdSdk::rewardedLoads, &AdSdk::onRewardedAdLoadFailed,
                                                       &AdSdk::onRewardedAdLoaded}),
                         [](const auto& info) { return std::string(info.param.unit); });

TEST_F(MaxManagerTest, ARewardedVideoPaysExactlyOnceOnItsRewardWithLastRewardStillSet) {
    MaxManager* wrapper = StartedWrapper();
    const std::string& unit = wrapper->rewardedAdUnitId;
    sdk->rewardedReady = true;
    std::vector<VideoReward> paid;
    // Reads the last reward inside the callback, because game code finds out there what to pay
    // for.
    MaxManager::ShowRewardVideo(VideoReward::Coins, [&] { paid.push_back(MaxManager::lastReward()); });
    EXPECT_EQ(sdk->calls, std::vector<std::string>{"ShowRewardedAd " + unit + " [] []"});

    sdk->onRewardedAdDisplayed.Invoke(unit, info);
    sdk->onRewardedAdClicked.Invoke(unit, info);
    EXPECT_TRUE(paid.empty());
    sdk->onRewardedAdReceivedReward.Invoke(unit, AdReward{"Coins", 5}, info);
    EXPECT_EQ(paid, std::vector<VideoReward>{VideoReward::Coins});
    sdk->onRewardedAdHidden.Invoke(unit, info);
    EXPECT_TRUE(Called("LoadRewardedAd " + unit)) << "kept loaded";
    // A second reward with no new show in between must not pay again.
    sdk->onRewardedAdReceivedReward.Invoke(unit, AdReward{"Coins", 5}, info);
    EXPECT_EQ(paid.size(), 1u) << "the callback is used up";
}

TEST_F(MaxManagerTest, AVideoClosedEarlyOrFailingToShowPaysNothingAndTheNextShowReplacesItsCallback) {
    MaxManager* wrapper = StartedWrapper();
    const std::string& unit = wrapper->rewardedAdUnitId;
    sdk->rewardedReady = true;
    int first = 0, second = 0, third = 0;

    MaxManager::ShowRewardVideo(VideoReward::Revive, [&] { ++first; });
    // Closing without a reward requests the next load but does not run the callback.
    sdk->onRewardedAdHidden.Invoke(unit, info);  // closed before the reward
    EXPECT_EQ(sdk->rewardedLoads.size(), 1u);

    MaxManager::ShowRewardVideo(VideoReward::Gems, [&] { ++second; });
    sdk->onRewardedAdDisplayFailed.Invoke(unit, AdErrorInfo{AdErrorInfo::Injected, "failed"}, info);
    EXPECT_EQ(sdk->rewardedLoads.size(), 2u);

    MaxManager::ShowRewardVideo(VideoReward::UpgradeCoins, [&] { ++third; });
    // The empty reward still pays, so payment depends on the event and not on the label or amount
    // the network sends. Of the three callbacks only the latest is left to run.
    sdk->onRewardedAdReceivedReward.Invoke(unit, AdReward{}, info);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(third, 1);
    EXPECT_EQ(MaxManager::lastReward(), VideoReward::UpgradeCoins);
}

TEST_F(MaxManagerTest, TheEndOfEveryShownRewardedVideoIsAnnouncedAfterItsReward) {
    MaxManager* wrapper = StartedWrapper();
    const std::string& unit = wrapper->rewardedAdUnitId;
    sdk->rewardedReady = true;
    std::vector<std::string> seen;
    const Engine::Subscription recorded = MaxManager::OnRewardedClosed().Subscribe([&] { seen.push_back("closed"); });
    MaxManager::ShowRewardVideo(VideoReward::Gems, [&] { seen.push_back("paid"); });
    sdk->onRewardedAdReceivedReward.Invoke(unit, AdReward{}, info);
    // The reward is raised before the close, and the recorded order shows that the listener hears
    // of the end after the payment.
    sdk->onRewardedAdHidden.Invoke(unit, info);
    EXPECT_EQ(seen, (std::vector<std::string>{"paid", "closed"}));

    seen.clear();
    MaxManager::ShowRewardVideo(VideoReward::Gems, [&] { seen.push_back("paid"); });
    sdk->onRewardedAdDisplayFailed.Invoke(unit, AdErrorInfo{AdErrorInfo::Injected, "failed"}, info);
    // A failed show also counts as an end. The interstitial's close is raised as well to show that
    // it is not announced here, since a single entry is expected.
    sdk->onInterstitialHidden.Invoke(wrapper->interstitialAdUnitId, info);
    EXPECT_EQ(seen, std::vector<std::string>{"closed"});
}

TEST_F(MaxManagerTest, AShowThatIsNotReadyRequestsALoadAndDropsTheCallback) {
    MaxManager* wrapper = StartedWrapper();
    int paid = 0;
    // Both readiness flags are still false, so each request turns into a load. The events raised
    // below would pay if a callback had been kept for later.
    MaxManager::ShowRewardVideo(VideoReward::UpgradeSteering, [&] { ++paid; });
    wrapper->ShowInterstitial([&] { ++paid; });
    EXPECT_EQ(MaxManager::lastReward(), VideoReward::UpgradeSteering);
    EXPECT_EQ(sdk->calls, (std::vector<std::string>{"LoadRewardedAd " + wrapper->rewardedAdUnitId,
                                                    "LoadInterstitial " + wrapper->interstitialAdUnitId}));
    sdk->onRewardedAdReceivedReward.Invoke(wrapper->rewardedAdUnitId, AdReward{}, info);
    sdk->onInterstitialHidden.Invoke(wrapper->interstitialAdUnitId, info);
    EXPECT_EQ(paid, 0);
}

TEST_F(MaxManagerTest, AnInterstitialCallsBackWhenClosedAfterItsReloadWasRequested) {
    MaxManager* wrapper = StartedWrapper();
    const std::string& unit = wrapper->interstitialAdUnitId;
    sdk->interstitialReady = true;
    int failedShowCalls = 0;
    wrapper->ShowInterstitial([&] { ++failedShowCalls; });
    // A failed display requests a new load but drops the callback, unlike a close.
    sdk->onInterstitialDisplayFailed.Invoke(unit, AdErrorInfo{AdErrorInfo::Injected, "failed"}, info);
    EXPECT_EQ(sdk->interstitialLoads.size(), 1u);
    EXPECT_EQ(failedShowCalls, 0);

    std::vector<std::string> callsWhenShown;
    int shownCalls = 0;
    wrapper->ShowInterstitial([&] {
        ++shownCalls;
        // Copies the calls at the moment of the callback, so the last entry proves that the reload
        // had already been requested by then.
        callsWhenShown = sdk->calls;
    });
    EXPECT_EQ(sdk->calls.back(), "ShowInterstitial " + unit + " [] []");
    sdk->onInterstitialDisplayed.Invoke(unit, info);
    sdk->onInterstitialHidden.Invoke(unit, info);
    ASSERT_EQ(shownCalls, 1);
    EXPECT_EQ(callsWhenShown.back(), "LoadInterstitial " + unit);
    // A repeated close finds no callback left, so the count stays at one.
    sdk->onInterstitialHidden.Invoke(unit, info);
    EXPECT_EQ(shownCalls, 1);
    EXPECT_EQ(failedShowCalls, 0);
    EXPECT_TRUE(wrapper->isItTimeToShowInterstitial());
}

TEST_F(MaxManagerTest, ReadinessErrorsOfTheSdkAreLoggedAndReadAsNotReady) {
    MaxManager* wrapper = StartedWrapper();
    sdk->readinessError = "no such unit";
    // Recording starts after the set-up, so the two errors counted below come from the two
    // queries.
    LogCapture log;
    EXPECT_FALSE(wrapper->IsRewardedReady());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Exception : no such unit"));
    EXPECT_FALSE(wrapper->IsInterstitialReady());
    EXPECT_EQ(log.Count(LogLevel::Error), 2);

    int paid = 0;
    // The show asks for readiness itself; the error reads as not ready, so it ends in a load
    // request without an exception reaching the caller.
    MaxManager::ShowRewardVideo(VideoReward::Gems, [&] { ++paid; });
    EXPECT_EQ(sdk->calls, std::vector<std::string>{"LoadRewardedAd " + wrapper->rewardedAdUnitId});
}

TEST_F(MaxManagerTest, ASecondWrapperDestroysItselfAndNeverTouchesTheSdk) {
    MaxManager* first = CreateWrapper();
    const Ref<MaxManager> second = GameObject::Create("MaxManager (2)")->AddComponent<MaxManager>();
    world.Step(1.0f / 60);
    // The reference reads as empty once its object is destroyed, which has happened by the end of
    // that frame.
    EXPECT_FALSE(second);
    EXPECT_EQ(MaxManager::instance(), first);
    // The single call is the first wrapper's debugger setting; a second entry would mean that the
    // duplicate had reached the SDK.
    EXPECT_EQ(sdk->calls.size(), 1u);
}

TEST_F(MaxManagerTest, WithoutAKeyAdvertsStayOffWithAClearError) {
    // Takes the variable away for this test, over the one set by the fixture, and must come before
    // the wrapper is created.
    EngineTests::ScopedEnv noKey(MaxManager::SDK_KEY_ENV, std::nullopt);
    LogCapture log;
    MaxManager* wrapper = CreateWrapper();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "MaxManager: VORLANE_AD_SDK_KEY is not set; adverts are off for this run"));
    // Even the start-up action called directly must not pass a key or start the SDK, so the
    // debugger setting remains the sole call.
    wrapper->Init();
    int paid = 0;
    MaxManager::ShowRewardVideo(VideoReward::Revive, [&] { ++paid; });
    EXPECT_FALSE(wrapper->IsRewardedReady());
    EXPECT_EQ(sdk->calls, std::vector<std::string>{"SetCreativeDebuggerEnabled false"});
    EXPECT_EQ(paid, 0);
}

TEST_F(MaxManagerTest, WithoutAWrapperAVideoRequestDoesNothing) {
    const VideoReward before = MaxManager::lastReward();
    // The last reward is shared by all tests in the process, so a value different from the current
    // one is chosen; otherwise an unwanted change could go unnoticed.
    const VideoReward other = before == VideoReward::Coins ? VideoReward::Gems : VideoReward::Coins;
    MaxManager::ShowRewardVideo(other, [] { ADD_FAILURE(); });
    EXPECT_EQ(MaxManager::lastReward(), before);
}

TEST_F(MaxManagerTest, TheBannerIsNeverShownOnlyDestroyed) {
    MaxManager* wrapper = StartedWrapper();
    // Showing and hiding send nothing to the SDK even after it has started, while destroying does;
    // before the start, destroying sends nothing either.
    wrapper->BannerShow();
    wrapper->BannerHide();
    wrapper->BannerDestroy();
    EXPECT_EQ(sdk->calls, std::vector<std::string>{"DestroyBanner " + wrapper->bannerAdUnitId});
}

}  // namespace
