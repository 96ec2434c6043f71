/*
 * Runs the advert wrapper against a simulated network that loads, plays and rewards by itself, so
 * whole sequences are checked by stepping frames and looking at the result. The fixture installs
 * the ad and consent SDKs first, then a test creates the wrapper and waits for the network to
 * report its start. From that frame on the tests count time in steps of 1/60 s, with margins
 * around the network's load delay and video length. The last two tests check that the SDK key
 * stays out of what the game writes.
 */
#include "ads/MaxManager.h"

#include "consent/ConsentTestSupport.h"
#include "platform/analytics/Analytics.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/io/LogCapture.h"
#include "platform/io/Paths.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/sdk/ConsentSdk.h"
#include "platform/sdk/LocalAdNetwork.h"
#include "platform/sdk/LocalConsentSdk.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>

#include "platform/io/ScopedEnv.h"
#include "platform/io/TempDir.h"

using namespace Engine;
using Quillfen::Vorlane::VideoReward;

namespace {

// The prefix has 20 characters and the filler 66, which makes 86; the wrapper accepts this length,
// while the 14 characters used in the last test are reported as malformed.
const std::string kSentinelKey = "SENTINEL-ad-sdk-key_" + std::string(66, 'Z');

// The wrapper on the desktop's ad network, started by the consent flow of a player for whom consent is
// not required, saving into a folder of its own, with the log recorded from before the world exists.
class MaxManagerOnLocalNetwork : public ::testing::Test {
protected:
    void SetUp() override {
        Paths::SetDataDirectory(dataDir.Path());
        PlayerPrefs::ResetForTests();
        LocalAdNetwork::Options options;
        // The waits in the tests follow from these two values: 0.6 s covers one load, 2.9 s ends
        // just before a video does and 3.1 s just after.
        options.loadDelaySeconds = 0.5f;
        options.videoSeconds = 3;
        network = std::make_shared<LocalAdNetwork>(options);
        AdSdk::Install(network);
        ConsentSdk::Install(std::make_shared<LocalConsentSdk>(ConsentTests::Options(false)));
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
    }
    void TearDown() override {
        PlayerPrefs::ResetForTests();
        Paths::SetDataDirectory({});
    }

    // Frames with time between them for the consent SDK's thread; false if `done` never holds.
    bool StepUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 600 && !done(); ++i) {
            world.Step(1.0f / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Asked once more because the loop leaves after its last frame without a check. The
        // condition can therefore be evaluated again after it has held, and must not change
        // anything.
        return done();
    }

    // Returns in the frame the SDK reported it was initialised.
    MaxManager* StartedWrapper() {
        MaxManager* wrapper = GameObject::Create("MaxManager")->AddComponent<MaxManager>();
        EXPECT_TRUE(StepUntil([&] { return network->IsInitialized(); }));
        return wrapper;
    }

    void StepFor(double seconds) {
        // Adding 0.5 rounds to the nearest frame, so 2.9 s gives 174 frames even if the product
        // comes out slightly below 174.
        const int frames = static_cast<int>(seconds * 60 + 0.5);
        for (int i = 0; i < frames; ++i) world.Step(1.0f / 60);
    }

    // Members are destroyed in reverse order, so the world goes while the log, the key and the
    // data folder still exist.
    LogCapture log;
    EngineTests::ScopedEnv key{MaxManager::SDK_KEY_ENV, kSentinelKey};
    EngineTests::TempDir dataDir;
    World world;
    std::shared_ptr<LocalAdNetwork> network;
};

TEST_F(MaxManagerOnLocalNetwork, AWatchedVideoPaysOnceDuringThePauseAndTheUnitLoadsAgain) {
    MaxManager* wrapper = StartedWrapper();
    EXPECT_FALSE(wrapper->IsRewardedReady());
    StepFor(0.6);
    ASSERT_TRUE(wrapper->IsRewardedReady());
    EXPECT_TRUE(wrapper->IsInterstitialReady());
    const LocalAdNetwork::BannerState* banner = network->Banner(wrapper->bannerAdUnitId);
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(banner->loaded);
    EXPECT_FALSE(banner->visible);
    EXPECT_FALSE(network->creativeDebuggerEnabled());

    // The video, its reward and the following reload must all complete with game time stopped,
    // because time scale stays 0 for the rest of the test.
    Time::SetTimeScale(0);
    std::vector<VideoReward> paid;
    MaxManager::ShowRewardVideo(VideoReward::Revive, [&] { paid.push_back(MaxManager::lastReward()); });
    ASSERT_TRUE(network->IsShowing());
    StepFor(2.9);
    EXPECT_TRUE(paid.empty());
    StepFor(0.2);
    EXPECT_EQ(paid, std::vector<VideoReward>{VideoReward::Revive});
    StepFor(0.6);
    EXPECT_TRUE(wrapper->IsRewardedReady()) << "loaded again after it was hidden";
    EXPECT_EQ(paid.size(), 1u);
}

TEST_F(MaxManagerOnLocalNetwork, ClosingTheVideoEarlyPaysNothing) {
    MaxManager* wrapper = StartedWrapper();
    StepFor(0.6);
    int paid = 0;
    MaxManager::ShowRewardVideo(VideoReward::Gems, [&] { ++paid; });
    StepFor(1);
    network->overlay()->closeButton()->Press();
    // Four seconds would cover the rest of the 3 s video, so a reward that was merely late would
    // show up here, and the reload has time to finish.
    StepFor(4);
    EXPECT_EQ(paid, 0);
    EXPECT_TRUE(wrapper->IsRewardedReady());

    LocalAdNetwork::SetCurrentWatchPolicy(AdWatchPolicy::None);
    MaxManager::ShowRewardVideo(VideoReward::Gems, [&] { ++paid; });
    StepFor(4);
    EXPECT_EQ(paid, 0) << "a headless player who skips";
}

TEST_F(MaxManagerOnLocalNetwork, FailedLoadsOfTheNetworkAreRetriedUntilOneFills) {
    // Set before the wrapper starts, since its first load goes out at once. Three failures take
    // 0.5 s each and are followed by waits of 2, 4 and 8 s, so the fourth load starts at 15.5 s
    // and fills at 16 s, between the checks at 15.9 and 16.1 s.
    network->FailNextLoads("a4e2c9170d5b3f68", 3);  // the interstitial's build setting
    MaxManager* wrapper = StartedWrapper();
    ASSERT_EQ(wrapper->interstitialAdUnitId, "a4e2c9170d5b3f68");
    // Loads at 0, 2.5 and 7.5 s fail half a second later; the one at 15.5 s fills.
    StepFor(15.9);
    EXPECT_FALSE(wrapper->IsInterstitialReady());
    StepFor(0.2);
    EXPECT_TRUE(wrapper->IsInterstitialReady());
}

// Everything a start-up shows, logs or saves, searched for the key.
TEST_F(MaxManagerOnLocalNetwork, TheSdkKeyNeverReachesTheLogTheScreenOrAFile) {
    MaxManager* wrapper = StartedWrapper();
    StepFor(0.6);
    MaxManager::ShowRewardVideo(VideoReward::Coins, [] {});
    StepFor(1);
    // Searched one second into the 3 s video, while the network has its own display up.
    for (const Text* text : FindObjectsOfType<Text>(true)) EXPECT_EQ(text->text.find(kSentinelKey), std::string::npos);
    StepFor(3);
    wrapper->ShowInterstitial();
    StepFor(4);
    // The preference and the event give the folder search below something to read; with no files
    // written it would pass without checking anything.
    PlayerPrefs::SetInt("NumberOfGamesPlayed", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    Analytics::SetAnalyticsCollectionEnabled(true);
    Analytics::LogEvent("game_over1");
    StepFor(0.1);

    // Shows that the capture covers the start-up, so the search that follows is not made over an
    // empty log.
    ASSERT_TRUE(log.Contains("Ad network: initialised"));
    for (const LogLine& line : log.Lines()) EXPECT_EQ(line.message.find(kSentinelKey), std::string::npos) << line.message;
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dataDir.Path())) {
        if (!entry.is_regular_file()) continue;
        ++files;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(content.find(kSentinelKey), std::string::npos) << entry.path();
    }
    EXPECT_GE(files, 2) << "the preferences and the analytics events were written";
}

TEST_F(MaxManagerOnLocalNetwork, AMalformedKeyKeepsAdvertsOffWithoutBeingShown) {
    EngineTests::ScopedEnv shortKey(MaxManager::SDK_KEY_ENV, "SENTINEL-short");
    MaxManager* wrapper = GameObject::Create("MaxManager")->AddComponent<MaxManager>();
    ASSERT_TRUE(StepUntil([&] { return log.Contains(LogLevel::Error, "the SDK key is malformed"); }));
    // Another second after the error leaves room for a start that came late, which the next check
    // would catch.
    StepFor(1);
    EXPECT_FALSE(network->IsInitialized());
    EXPECT_FALSE(wrapper->IsRewardedReady());
    EXPECT_FALSE(log.Contains("SENTINEL-short"));
}

}  // namespace
