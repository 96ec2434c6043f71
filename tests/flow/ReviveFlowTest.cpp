/*
 * Follows a run from its final hit through the offer to revive and on to a continued run or the
 * game-over screen. Tests stage the crash at a chosen distance, step the world in frames of 0.02 s
 * and let the video rig play the SDK's part. GameManager decides on the offer, takes gems or asks
 * for a video, and announces the video's end through OnVideoEnded, which the fixture collects in
 * `ended`. Build has to come before the other helpers, as it makes the scene, starts the SDK and
 * waits until the run is Playing.
 */
#include "flow/GameManager.h"

#include "../world/TunnelTestScene.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/io/LogCapture.h"
#include "platform/ui/Button.h"
#include "progression/GemsManager.h"
#include "progression/PlayerPrefsG.h"
#include "progression/UpgradesManager.h"
#include "support/RewardedVideoRig.h"
#include "ui/CoinsScreen.h"
#include "ui/ReviveMenu.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace TunnelTests {
namespace {

constexpr float kStep = 0.02f;

// A run with the game's screens, wallet, upgrades and the ad wrapper on a recording SDK (no video is
// ready unless a test says so); crashes are staged at chosen distances.
class ReviveFlowTest : public TunnelTest {
protected:
    void SetUp() override {
        TunnelTest::SetUp();
        // OnVideoEnded is reached without an instance, so the listener can be in place before a
        // test builds its scene, and no event is missed.
        endedListener =
            GameManager::OnVideoEnded().Subscribe([this](VideoReward kind, bool paid) { ended.push_back({kind, paid}); });
    }

    // `configure` runs inside the scene callback, after the objects are added and before the run
    // starts, so modes and limits already hold when the first decision is made.
    void Build(const std::function<void(GameManager&)>& configure = {}) {
        BuildScene([&] {
            AddMenus();
            Engine::GameObject::Create("GemsManager")->AddComponent<GemsManager>();
            Engine::GameObject::Create("UpgradesManager")->AddComponent<UpgradesManager>();
            VideoTests::RewardedVideoRig::CreateWrapper();
            if (configure) configure(*scene.manager);
        });
        videos.StartSdk();
        scene.manager->OnStartEndlessGamePressed();
        Frames(45, kStep);  // behind the fader's cover
        ASSERT_EQ(GameManager::CurrentState(), GameState::Playing);
    }
    GameManager& gm() { return *scene.manager; }
    // There is no null check, so this and the button helpers may be used only after Build. The
    // buttons are found by their names under "Panel", and renaming one in the screen breaks them.
    ReviveMenu& reviveScreen() { return *dynamic_cast<ReviveMenu*>(gm().reviveMenu.get()); }
    Engine::Button* ScreenButton(const char* name) {
        return reviveScreen().transform()->Find(std::string("Panel/") + name)->gameObject()->GetComponent<Engine::Button>();
    }
    Engine::Button* GemsButton() { return ScreenButton("GemsContinueButton"); }
    Engine::Button* VideoButton() { return ScreenButton("VideoContinueButton"); }
    static void SetGems(int gems) { PlayerPrefsG::SetInt(GemsManager::GEMS_KEY, gems); }

    // The final hit, as the vehicle reports it, at `distance` along the tunnel.
    void CrashAt(float distance) {
        scene.scroller->zOffset = distance;
        scene.player->crashed = true;
        GameManager::OnGameOver();
    }
    // An offer is visible as the pending ShowRevive call, so this is true only between the hit and
    // the opening of the screen. Ask before WaitForReviveScreen, not after it.
    bool Offered() const { return scene.manager->IsInvoking("ShowRevive"); }
    // Through the 1.5 s wait and the screen's fade-in.
    void WaitForReviveScreen() {
        // 76 frames are 1.52 s, just past the wait, and the 25 after the check give the fade
        // another 0.5 s.
        Frames(76, kStep);
        ASSERT_TRUE(reviveScreen().gameObject()->activeSelf());
        Frames(25, kStep);
    }

    struct Ended {
        VideoReward kind;
        bool paid;
        // Lets a test compare the whole list at once, which checks the number and the order of the
        // events as well as their contents.
        bool operator==(const Ended&) const = default;
    };
    VideoTests::RewardedVideoRig videos;  // after the world: it installs the SDK there
    std::vector<Ended> ended;
    // Members are destroyed in reverse order, so the subscription goes before the vector that its
    // callback writes to. Keep it below `ended`.
    Engine::Subscription endedListener;
};

TEST_F(ReviveFlowTest, EachGemsReviveDoublesThePrice) {
    Build();
    SetGems(40);
    int distance = 100;
    // Starting from 40 gems, the three prices leave 35, 25 and 5. The fourth revive would cost 40,
    // so the last crash ends the run.
    for (const int price : {5, 10, 20}) {
        SCOPED_TRACE(price);
        CrashAt(static_cast<float>(distance += 100));
        ASSERT_TRUE(Offered());
        WaitForReviveScreen();
        EXPECT_EQ(GameManager::RequiredGemsToContinue(), price);
        const int before = GemsManager::GetStoredGems();
        GemsButton()->Press();
        EXPECT_EQ(GemsManager::GetStoredGems(), before - price);
        EXPECT_FALSE(scene.player->crashed);
        EXPECT_FLOAT_EQ(scene.player->invincibleTimer, PlayerControl::REVIVE_PROTECTION);
        EXPECT_EQ(GameManager::CurrentState(), GameState::Playing);
        GemsButton()->Press();  // a second tap during the fade takes nothing more
        EXPECT_EQ(GemsManager::GetStoredGems(), before - price);
        Frames(30, kStep);
        EXPECT_FALSE(reviveScreen().gameObject()->activeSelf());
    }
    EXPECT_EQ(gm().currentReviveCount, 3);
    EXPECT_EQ(GemsManager::GetStoredGems(), 5);
    CrashAt(1000);  // 40 gems are due now, 5 left
    EXPECT_EQ(GameManager::CurrentState(), GameState::Dead);
}

TEST_F(ReviveFlowTest, TheRunMustGoFartherForEveryReviveTaken) {
    // The distance to beat is 300 for the first revive and 600 once one has been taken. So 250 is
    // too short, 350 is enough, and exactly 600 is not, as the limit itself does not count.
    Build([](GameManager& m) { m.limitToRevive = 300; });
    // Plenty for any price in this test, so a refusal can only come from the distance.
    SetGems(100);
    CrashAt(250);
    EXPECT_FALSE(Offered());
    EXPECT_EQ(GameManager::CurrentState(), GameState::Dead);

    Frames(110, kStep);  // the game-over screen, where the player starts again
    gm().OnStartEndlessGamePressed();
    Frames(45, kStep);
    CrashAt(350);
    EXPECT_TRUE(Offered());
    EXPECT_EQ(GameManager::CurrentState(), GameState::Playing);
    WaitForReviveScreen();
    gm().ContinueWithGems();
    ASSERT_EQ(gm().currentReviveCount, 1);
    Frames(30, kStep);

    CrashAt(600);  // the second offer needs more than 600
    EXPECT_FALSE(Offered());
    EXPECT_EQ(GameManager::CurrentState(), GameState::Dead);
}

TEST_F(ReviveFlowTest, NoGemsAndNoVideoMeansNoOffer) {
    Build();
    // One gem short of the first price of 5, and no video is ready either.
    SetGems(4);
    CrashAt(500);
    EXPECT_FALSE(Offered());
    EXPECT_EQ(GameManager::CurrentState(), GameState::Dead);
    EXPECT_EQ(gm().gameOverCount, 1);
}

TEST_F(ReviveFlowTest, TheCountdownEndsTheRunForGood) {
    Build();
    // Exactly the first price, so the offer is made and the gems are there to be taken if a late
    // call were still accepted.
    SetGems(5);
    CrashAt(500);
    WaitForReviveScreen();
    // 4.8 s, long enough for the countdown to run out.
    Frames(240, kStep);
    EXPECT_FALSE(GameManager::canRevive());
    EXPECT_EQ(GameManager::CurrentState(), GameState::Dead);
    EXPECT_EQ(gm().gameOverCount, 1);
    gm().ContinueWithGems();  // too late: nothing is taken
    EXPECT_EQ(GemsManager::GetStoredGems(), 5);
    EXPECT_TRUE(scene.player->crashed);
    Frames(100, kStep);
    EXPECT_TRUE(gm().restartMenu->gameObject()->activeSelf());
    EXPECT_FALSE(reviveScreen().gameObject()->activeSelf());
}

TEST_F(ReviveFlowTest, AGemsReviveChosenAtTheLastMomentStands) {
    Build();
    SetGems(5);
    CrashAt(500);
    WaitForReviveScreen();
    while (reviveScreen().timer > 0.05f) world.Step(kStep);  // about two frames left
    GemsButton()->Press();
    // If the countdown went on after the press, it would reach zero within this second and end a
    // run that has just been paid for.
    Frames(50, kStep);  // longer than the fade and than the time that was left
    EXPECT_TRUE(GameManager::canRevive());
    EXPECT_EQ(GameManager::CurrentState(), GameState::Playing);
    EXPECT_FALSE(scene.player->crashed);
    EXPECT_EQ(gm().gameOverCount, 0);
    EXPECT_FALSE(reviveScreen().gameObject()->activeSelf());
}

TEST_F(ReviveFlowTest, AGemsReviveWithoutTheGemsLeavesTheCountdownRunning) {
    Build();
    SetGems(5);
    CrashAt(500);
    WaitForReviveScreen();
    SetGems(3);  // spent elsewhere meanwhile
    const float left = reviveScreen().timer;
    // The wallet is checked again at the moment of payment: the offer was made with 5 gems, but
    // the 3 left do not cover the price. Nothing is taken, and the timer must keep falling.
    gm().ContinueWithGems();
    world.Step(kStep);
    EXPECT_TRUE(scene.player->crashed);
    EXPECT_EQ(GemsManager::GetStoredGems(), 3);
    EXPECT_LT(reviveScreen().timer, left);
    EXPECT_EQ(gm().currentReviveCount, 0);
}

TEST_F(ReviveFlowTest, AReadyVideoAloneEarnsAnOfferWhileThePriceIsAtMostTen) {
    Build([](GameManager& m) { m.advertMode = AdvertMode::WatchToContinue; });
    videos.SetReady(true);
    // The videos must leave these gems untouched, so that all 20 are there to pay for the third
    // revive below.
    SetGems(20);
    for (const int price : {5, 10}) {
        SCOPED_TRACE(price);
        CrashAt(static_cast<float>(100 * price));
        WaitForReviveScreen();
        EXPECT_TRUE(VideoButton()->gameObject()->activeSelf());
        EXPECT_TRUE(VideoButton()->interactable);
        VideoButton()->Press();
        // Shows counts over the whole test, so the first pass expects 1 and the second 2.
        EXPECT_EQ(videos.Shows(), price == 5 ? 1 : 2);
        EXPECT_EQ(MaxManager::lastReward(), VideoReward::Revive);
        VideoButton()->Press();  // a second tap during the fade asks for nothing more
        EXPECT_EQ(videos.Shows(), price == 5 ? 1 : 2);
        // Pressing only asks for the video. The player stays crashed for as long as it plays and
        // is revived when it has been watched to the end.
        Frames(10, kStep);
        EXPECT_TRUE(scene.player->crashed);  // waiting for the video
        videos.WatchToTheEnd();
        EXPECT_FALSE(scene.player->crashed);
        Frames(30, kStep);
    }
    EXPECT_EQ(gm().currentReviveCount, 2);
    EXPECT_EQ(GemsManager::GetStoredGems(), 20);

    // The third revive costs 20 gems: the video no longer pays for it.
    CrashAt(3000);
    WaitForReviveScreen();
    EXPECT_FALSE(VideoButton()->interactable);
    // Called directly, past the disabled button, to show that the manager applies the price limit
    // itself.
    gm().ContinueWithAdvert();
    EXPECT_EQ(videos.Shows(), 2);
    GemsButton()->Press();
    EXPECT_EQ(GemsManager::GetStoredGems(), 0);
    Frames(30, kStep);

    // 40 gems due, none owned, and a ready video does not count above 10.
    CrashAt(4000);
    EXPECT_FALSE(Offered());
    EXPECT_EQ(GameManager::CurrentState(), GameState::Dead);
}

TEST_F(ReviveFlowTest, OutsideTheWatchToContinueModeTheVideoButtonIsLeftAlone) {
    Build([](GameManager& m) { m.advertMode = AdvertMode::Simple; });
    videos.SetReady(true);
    // Switched off beforehand, so that the check after the screen opens would notice if the screen
    // had set it.
    VideoButton()->interactable = false;
    CrashAt(500);
    WaitForReviveScreen();
    EXPECT_FALSE(VideoButton()->interactable);
    EXPECT_FALSE(VideoButton()->gameObject()->activeSelf());
    gm().ContinueWithAdvert();
    EXPECT_EQ(videos.Shows(), 0);
}

TEST_F(ReviveFlowTest, AVideoReviveChosenAtTheLastMomentStands) {
    Build([](GameManager& m) { m.advertMode = AdvertMode::WatchToContinue; });
    videos.SetReady(true);
    CrashAt(500);
    WaitForReviveScreen();
    while (reviveScreen().timer > 0.05f) world.Step(kStep);
    VideoButton()->Press();
    // These 2 s are far more than the time that was left, so the countdown must stand still while
    // the video is up.
    Frames(100, kStep);  // the video plays on while the game waits
    EXPECT_TRUE(GameManager::canRevive());
    EXPECT_EQ(GameManager::CurrentState(), GameState::Playing);
    EXPECT_EQ(gm().gameOverCount, 0);
    videos.WatchToTheEnd();
    EXPECT_FALSE(scene.player->crashed);
    EXPECT_EQ(gm().currentReviveCount, 1);
}

// How a requested video ends, as the SDK reports it.
enum class Outcome { NotReady, NoWrapper, FailsToShow, ClosedEarly, Watched, RewardAfterCloseSameFrame, RewardAFrameLate };

struct OutcomeCase {
    const char* name;
    Outcome outcome;
    // Whether the manager should grant the reward in this case; the tests derive both the expected
    // event and the final state from it.
    bool pays;
};

class VideoOutcomeTest : public ReviveFlowTest, public ::testing::WithParamInterface<OutcomeCase> {
protected:
    // Asks for the video through `request` and plays the SDK's side of the case.
    void Play(const std::function<void()>& request) {
        const Outcome outcome = GetParam().outcome;
        if (outcome == Outcome::NotReady) videos.SetReady(false);
        if (outcome == Outcome::NoWrapper) {
            // The step after Destroy lets the removal take effect, so that the request really
            // finds no wrapper.
            Engine::Destroy(MaxManager::instance()->gameObject());
            world.Step(kStep);
        }
        request();
        world.Step(kStep);
        switch (outcome) {
            // The SDK never answers in these two cases, so the end must be announced without any
            // callback from it.
            case Outcome::NotReady:
            case Outcome::NoWrapper: break;
            case Outcome::FailsToShow: videos.FailToShow(); break;
            case Outcome::ClosedEarly: videos.Hide(); break;
            case Outcome::Watched: videos.WatchToTheEnd(); break;
            // This case and the next differ only by the step between Hide and Reward. A reward in
            // the same frame as the close still pays, so a close cannot be judged on the spot; a
            // frame later the video is already settled as unpaid.
            case Outcome::RewardAfterCloseSameFrame:
                videos.Hide();
                videos.Reward();
                break;
            case Outcome::RewardAFrameLate:
                videos.Hide();
                world.Step(kStep);
                videos.Reward();
                break;
        }
        // Whatever the SDK says later about this video changes nothing.
        Frames(3, kStep);
        // In the NoWrapper case there is nobody left to receive the late callbacks, so they are
        // sent only while a wrapper exists.
        if (MaxManager::instance()) {
            videos.Hide();
            videos.Reward();
        }
        Frames(2, kStep);
    }
};

TEST_P(VideoOutcomeTest, AReviveVideoEitherContinuesTheRunOrEndsIt) {
    Build([](GameManager& m) { m.advertMode = AdvertMode::WatchToContinue; });
    videos.SetReady(true);
    CrashAt(500);
    WaitForReviveScreen();
    Play([&] { gm().ContinueWithAdvert(); });
    // The list must hold exactly one entry even though Play sends a further Hide and Reward, so
    // this also proves that an end is announced just once.
    ASSERT_EQ(ended, (std::vector<Ended>{{VideoReward::Revive, GetParam().pays}}));
    if (GetParam().pays) {
        EXPECT_EQ(GameManager::CurrentState(), GameState::Playing);
        EXPECT_FALSE(scene.player->crashed);
        EXPECT_EQ(gm().currentReviveCount, 1);
        EXPECT_EQ(gm().gameOverCount, 0);
    } else {
        EXPECT_EQ(GameManager::CurrentState(), GameState::Dead);
        EXPECT_TRUE(scene.player->crashed);
        EXPECT_EQ(gm().gameOverCount, 1);
        Frames(100, kStep);
        EXPECT_TRUE(gm().restartMenu->gameObject()->activeSelf());
    }
}

TEST_P(VideoOutcomeTest, AGemsVideoEitherPaysOrGoesBack) {
    Build();
    videos.SetReady(true);
    // Leaves the run for the main menu first, so that it lies below the gems screen and is where
    // one step back leads, paid or not.
    gm().OnShowMainMenu();
    Frames(60, kStep);
    gm().BuyGems();
    Frames(60, kStep);
    ASSERT_EQ(GameManager::MenuSystem()->CurrentScreen(), gm().buyGemsMenu.get());
    Play([&] { gm().WatchVideoToGetReward(CoinsType::Gems); });
    ASSERT_EQ(ended, (std::vector<Ended>{{VideoReward::Gems, GetParam().pays}}));
    // 4 s cover the paid case, in which the shower has to land before the screen goes back.
    Frames(200, kStep);  // the shower, then one screen back
    EXPECT_EQ(GemsManager::GetStoredGems(), GetParam().pays ? 10 : 0);
    EXPECT_EQ(GameManager::MenuSystem()->CurrentScreen(), gm().mainMenu.get());
    EXPECT_FALSE(gm().buyGemsMenu->gameObject()->activeSelf());
}

// A video pays when it was watched, or when its reward comes in the same frame as the close; the
// other five ends pay nothing. The names become part of the test names, so they must be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(EveryEnd, VideoOutcomeTest,
                         ::testing::Values(OutcomeCase{"NotReady", Outcome::NotReady, false},
                                           OutcomeCase{"NoWrapper", Outcome::NoWrapper, false},
                                           OutcomeCase{"FailsToShow", Outcome::FailsToShow, false},
                                           OutcomeCase{"ClosedEarly", Outcome::ClosedEarly, false},
                                           OutcomeCase{"Watched", Outcome::Watched, true},
                                           OutcomeCase{"RewardAfterCloseSameFrame", Outcome::RewardAfterCloseSameFrame, true},
                                           OutcomeCase{"RewardAFrameLate", Outcome::RewardAFrameLate, false}),
                         [](const ::testing::TestParamInfo<OutcomeCase>& info) { return std::string(info.param.name); });

TEST_F(ReviveFlowTest, OneVideoAtATime) {
    Build();
    videos.SetReady(true);
    gm().WatchVideoToGetReward(CoinsType::Coins);
    Engine::LogCapture log;
    gm().WatchVideoToUpgrade(UpgradeType::Coins);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "still showing"));
    EXPECT_EQ(videos.Shows(), 1);
    EXPECT_EQ(MaxManager::lastReward(), VideoReward::Coins);
    // The refused request must not replace the reward of the video that is showing, or watching it
    // to the end would pay the wrong thing.
    EXPECT_EQ(gm().reward, VideoReward::Coins);
    videos.Hide();
    // The close is not final at once, since a reward may still follow in the same frame, so a new
    // request has to wait for the next frames.
    Frames(2, kStep);
    gm().WatchVideoToUpgrade(UpgradeType::Coins);  // the first one is over
    EXPECT_EQ(videos.Shows(), 2);
}

TEST_F(ReviveFlowTest, ACoinsVideoPaysTwoHundredPerCoinsLevelAndShowersTwentyFiveCoins) {
    // Level 3 makes the reward 3 * 200 = 600 coins. The shower is only for show: its 25 coins have
    // nothing to do with the amount.
    PlayerPrefsG::SetInt(UpgradesManager::COINS_LEVEL_KEY, 3);
    Build();
    videos.SetReady(true);
    gm().WatchVideoToGetReward(CoinsType::Coins);
    videos.WatchToTheEnd();
    EXPECT_EQ(gm().coinsScreenObject->activeCoins.size(), 25u);
    Frames(10, kStep);
    EXPECT_EQ(GemsManager::GetStoredCoins(), 600);
    EXPECT_EQ(ended, (std::vector<Ended>{{VideoReward::Coins, true}}));
}

TEST_F(ReviveFlowTest, TheGemsEventCarriesTheGameOverCount) {
    // Starts with no events file, so the list compared at the end holds this test's events alone.
    std::filesystem::remove(Engine::AnalyticsService::EventsFile());
    // Stored before Build, so that the manager starts from 3 and the crash below makes it 4. Both
    // event names carry that 4.
    Engine::PlayerPrefs::SetInt(GameManager::GAME_OVER_KEY, 3);
    Build();
    CrashAt(500);  // the fourth game over on this installation
    ASSERT_EQ(gm().gameOverCount, 4);
    videos.SetReady(true);
    gm().WatchVideoToGetReward(CoinsType::Gems);
    videos.WatchToTheEnd();
    Frames(10, kStep);
    EXPECT_EQ(GemsManager::GetStoredGems(), 10);
    std::ifstream events(Engine::AnalyticsService::EventsFile());
    std::vector<std::string> names;
    for (std::string line; std::getline(events, line);) names.push_back(nlohmann::json::parse(line).at("event"));
    EXPECT_EQ(names, (std::vector<std::string>{"game_over4", "game_over4BuyGems"}));
}

// One setting of the advert rule with the totals it should give. The mode and n go into the
// manager before the run starts.
struct AdvertCase {
    const char* name;
    AdvertMode mode;
    int n;
    int interstitials;  // over four finished runs
    int videos;
};

class AdvertRuleTest : public ReviveFlowTest, public ::testing::WithParamInterface<AdvertCase> {};

TEST_P(AdvertRuleTest, EveryNthFinishedRunShowsAnAdvert) {
    const AdvertCase c = GetParam();
    Build([c](GameManager& m) {
        m.advertMode = c.mode;
        m.numRunsBetweenAdverts = c.n;
        // The staged crashes at 500 stay far below this limit, so each one ends the run at once
        // although a video is ready.
        m.limitToRevive = 100000;  // no revive offers in the way
    });
    videos.SetReady(true);
    videos.sdk->interstitialReady = true;
    for (int run = 0; run < 4; ++run) {
        if (run > 0) {
            gm().OnStartEndlessGamePressed();
            Frames(45, kStep);
        }
        CrashAt(500);
        Frames(80, kStep);  // 1.5 s to the game-over screen and the advert rule
        // Called after every run, also when an interstitial or nothing was shown. A video left
        // open would block the next one, as only one may show at a time.
        videos.Hide();      // the player closes whatever advert came
        Frames(2, kStep);
    }
    EXPECT_EQ(gm().runCount, 4);
    EXPECT_EQ(videos.Interstitials(), c.interstitials);
    EXPECT_EQ(videos.Shows(), c.videos);
    EXPECT_EQ(gm().gameOverCount, 4) << "an advert video closed early does not end the run again";
}

// With n at 0 or 1 an advert follows every run, and with 2 every second one, so four runs give 4
// or 2. Simple mode shows videos, while the other two modes show interstitials.
INSTANTIATE_TEST_SUITE_P(Modes, AdvertRuleTest,
                         ::testing::Values(AdvertCase{"DisabledEvery0", AdvertMode::Disabled, 0, 4, 0},
                                           AdvertCase{"WatchToContinueEvery1", AdvertMode::WatchToContinue, 1, 4, 0},
                                           AdvertCase{"DisabledEvery2", AdvertMode::Disabled, 2, 2, 0},
                                           AdvertCase{"SimpleEvery0", AdvertMode::Simple, 0, 0, 4},
                                           AdvertCase{"SimpleEvery2", AdvertMode::Simple, 2, 0, 2}),
                         [](const ::testing::TestParamInfo<AdvertCase>& info) { return std::string(info.param.name); });

TEST_F(ReviveFlowTest, InSimpleModeTheAdvertVideoContinuesTheEndedRun) {
    Build([](GameManager& m) {
        m.advertMode = AdvertMode::Simple;
        m.numRunsBetweenAdverts = 1;
    });
    CrashAt(500);  // nothing ready yet: no offer
    ASSERT_EQ(GameManager::CurrentState(), GameState::Dead);
    // Ready only after the crash: too late for an offer, but in time for the advert rule, which
    // runs 1.5 s after the game over.
    videos.SetReady(true);
    Frames(80, kStep);
    ASSERT_EQ(videos.Shows(), 1);
    // The game-over screen is already open behind the video, so a reward has to close it again as
    // well as revive the player.
    EXPECT_TRUE(gm().restartMenu->gameObject()->activeSelf());
    videos.WatchToTheEnd();
    EXPECT_EQ(GameManager::CurrentState(), GameState::Playing);
    EXPECT_FALSE(scene.player->crashed);
    Frames(30, kStep);
    EXPECT_FALSE(gm().restartMenu->gameObject()->activeSelf());
    // More than 500 means that the tunnel was not reset, as it would be by a new start.
    EXPECT_GT(scene.scroller->TotalDistance(), 500);  // on from where it stopped
}

TEST_F(ReviveFlowTest, AnAdvertVideoAfterALevelWinHasNoRunToContinue) {
    Build([](GameManager& m) {
        m.advertMode = AdvertMode::Simple;
        m.numRunsBetweenAdverts = 1;
    });
    videos.SetReady(true);
    gm().LevelWin();
    // 3.2 s, past the delay before the win state is entered, which is where the advert rule runs
    // after a win.
    Frames(160, kStep);
    ASSERT_EQ(videos.Shows(), 1);
    videos.WatchToTheEnd();
    Frames(2, kStep);
    EXPECT_EQ(GameManager::CurrentState(), GameState::Win);
    EXPECT_EQ(gm().currentReviveCount, 0);
    // An advert video carries the Revive reward here too and is reported as paid. What keeps the
    // run from going on is the Win state, so the reward alone must not be taken as proof of a
    // revive.
    EXPECT_EQ(ended, (std::vector<Ended>{{VideoReward::Revive, true}}));
}

}  // namespace
}  // namespace TunnelTests
