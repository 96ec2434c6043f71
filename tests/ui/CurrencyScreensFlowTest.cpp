/*
 * Plays the video rewards through the whole game, from a button press to the paid balance and the
 * screen that follows. A press asks the ad wrapper for a video, the rig then reports it as
 * watched, closed or failed, and the screens react over the next frames. Frame counts stand for
 * waiting times, so the steps depend on their order and on the transitions being over.
 */
#include "../world/TunnelTestScene.h"
#include "platform/ui/Button.h"
#include "progression/GemsManager.h"
#include "progression/PlayerPrefsG.h"
#include "progression/UpgradesManager.h"
#include "support/RewardedVideoRig.h"
#include "ui/BuyCoinsMenu.h"
#include "ui/CoinsScreen.h"
#include "ui/WinMenu.h"

#include <string>

namespace TunnelTests {
namespace {

constexpr float kStep = 0.02f;

// The game's screens, wallet and upgrades at coins level 3, with the ad wrapper on a recording SDK: the
// currency screen's and the win screen's videos from their own buttons to what they pay.
class CurrencyScreensFlowTest : public TunnelTest {
protected:
    void SetUp() override {
        TunnelTest::SetUp();
        PlayerPrefsG::SetInt(UpgradesManager::COINS_LEVEL_KEY, 3);
        BuildScene([this] {
            AddMenus();
            Engine::GameObject::Create("GemsManager")->AddComponent<GemsManager>();
            Engine::GameObject::Create("UpgradesManager")->AddComponent<UpgradesManager>();
            VideoTests::RewardedVideoRig::CreateWrapper();
        });
        // Comes after BuildScene, which creates the ad wrapper.
        videos.StartSdk();
        Frames(60, kStep);  // the main menu and its counter
    }
    GameManager& gm() { return *scene.manager; }
    CoinsScreen& coins() { return *gm().coinsScreenObject; }
    WinMenu& win() { return *dynamic_cast<WinMenu*>(gm().winMenu.get()); }
    // The name must be that of a child of the screen's Panel object that carries a Button.
    static Engine::Button* ButtonOf(const MenuScreen& screen, const char* name) {
        return screen.transform()->Find(std::string("Panel/") + name)->gameObject()->GetComponent<Engine::Button>();
    }
    MenuScreen* Current() const { return GameManager::MenuSystem()->CurrentScreen(); }

    // A level won, and the win screen up with its exits.
    void WinALevel() {
        gm().OnStartLevelPressed();
        Frames(45, kStep);
        ASSERT_EQ(GameManager::CurrentState(), GameState::Playing);
        gm().LevelWin();
        Frames(180, kStep);
        ASSERT_EQ(Current(), gm().winMenu.get());
        Frames(80, kStep);
        ASSERT_EQ(win().rewardBaseTxt->text, "+471");
    }
    // The doubler's cursor heading for the middle of its five cells.
    void SweepToTheMiddle() {
        for (int i = 0; i < 1000 && win().index != 2; ++i) world.Step(kStep);
        ASSERT_EQ(win().index, 2);
    }
    bool DoublerShown() {
        for (const auto& go : win().duplerObjects)
            if (!go->activeSelf()) return false;
        return true;
    }

    VideoTests::RewardedVideoRig videos;  // after the world: it installs the SDK there
};

TEST_F(CurrencyScreensFlowTest, TheCurrencyScreensVideoPaysItsCurrencyWithAShowerThenGoesBack) {
    struct Case {
        CoinsType type;
        const char* offered;
        // Balances after the case, not amounts paid by it. The cases share one wallet, so the 600
        // coins of the first are still there when the second adds 10 gems.
        int gems, coinsPaid;
        size_t sprites;
        bool gold;
    };
    for (const Case& c :
         {Case{CoinsType::Coins, "600", 0, 600, 25, true}, Case{CoinsType::Gems, "10", 10, 600, 10, false}}) {
        SCOPED_TRACE(c.offered);
        auto& screen = *dynamic_cast<BuyCoinsMenu*>(gm().buyGemsMenu.get());
        screen.coinsType = c.type;
        ButtonOf(*gm().coinsMenu, "BuyGemsButton")->Press();
        Frames(60, kStep);
        ASSERT_EQ(Current(), &screen);
        EXPECT_EQ(screen.amountText->text, c.offered);
        EXPECT_TRUE(gm().coinsMenu->gameObject()->activeSelf());

        // The rig counts shows over the whole test, so each case compares with the count at its
        // start.
        const int shows = videos.Shows();
        videos.SetReady(false);
        ButtonOf(screen, "WatchButton")->Press();
        Frames(5, kStep);
        EXPECT_EQ(videos.Shows(), shows) << "no video is ready: nothing happens";
        EXPECT_EQ(Current(), &screen);

        videos.SetReady(true);
        Frames(15, kStep);  // the button comes on once it sees the video
        ButtonOf(screen, "WatchButton")->Press();
        EXPECT_EQ(videos.Shows(), shows + 1);
        videos.WatchToTheEnd();
        // The shower starts as soon as the video is reported as watched, while the wallet is
        // checked 10 frames later because grants are paid with a delay.
        EXPECT_EQ(coins().activeCoins.size(), c.sprites);
        EXPECT_EQ(coins().currentCoinSprite, c.gold ? coins().coinSprite : coins().gemSprite);
        EXPECT_EQ(coins().targetCoinPos, c.gold ? coins().targetGoldPos : coins().targetGemPos);
        Frames(10, kStep);
        EXPECT_EQ(GemsManager::Coins(), c.coinsPaid);
        EXPECT_EQ(GemsManager::Gems(), c.gems);
        EXPECT_EQ(Current(), &screen) << "the shower flies first";
        // 2 s of game time let the shower land; the menu goes back only after that.
        Frames(100, kStep);
        EXPECT_EQ(Current(), gm().mainMenu.get());
    }
}

TEST_F(CurrencyScreensFlowTest, AWatchedDoublerVideoMultipliesTheWinByTheCellTheCursorHeadedFor) {
    WinALevel();
    SweepToTheMiddle();
    ButtonOf(win(), "DuplerButton")->Press();
    EXPECT_EQ(videos.Shows(), 0) << "no video is ready: the cursor sweeps on";
    EXPECT_TRUE(win().enableRewardBehaviour);

    videos.SetReady(true);
    Frames(15, kStep);  // the button comes on once it sees the video
    // The cursor moved on during the wait for the button, so it has to be brought to the middle
    // again.
    SweepToTheMiddle();
    ButtonOf(win(), "DuplerButton")->Press();
    EXPECT_EQ(videos.Shows(), 1);
    EXPECT_FALSE(win().enableRewardBehaviour);
    EXPECT_FALSE(DoublerShown());
    Frames(100, kStep);  // the cursor stands while the video plays
    EXPECT_EQ(win().index, 2);
    videos.WatchToTheEnd();
    Frames(1, kStep);
    // A paid doubler stays hidden, so the reward cannot be multiplied twice.
    EXPECT_FALSE(DoublerShown());
    Frames(300, kStep);  // the new reward counts up
    // The middle cell multiplies by 4: 471 * 4 = 1884.
    EXPECT_EQ(win().rewardBaseTxt->text, "+1884");

    ButtonOf(win(), "ContinueButton")->Press();
    EXPECT_EQ(coins().activeCoins.size(), 40u);
    Frames(10, kStep);
    // The win is paid on leaving the screen, and as the multiplied total alone: 1884, not 1884 +
    // 471.
    EXPECT_EQ(GemsManager::Coins(), 1884);
    Frames(100, kStep);
    EXPECT_EQ(GameManager::CurrentState(), GameState::Playing);
}

TEST_F(CurrencyScreensFlowTest, ADoublerVideoThatDoesNotPayLetsTheCursorSweepOn) {
    WinALevel();
    videos.SetReady(true);
    Frames(15, kStep);  // the button comes on once it sees the video
    // Both outcomes run on the same win screen, which also shows that the doubler can be used
    // again after an attempt that paid nothing.
    for (const bool closedEarly : {true, false}) {
        SCOPED_TRACE(closedEarly ? "closed early" : "failed to show");
        SweepToTheMiddle();
        ButtonOf(win(), "DuplerButton")->Press();
        ASSERT_FALSE(win().enableRewardBehaviour);
        if (closedEarly)
            videos.Hide();
        else
            videos.FailToShow();
        Frames(1, kStep);
        EXPECT_TRUE(win().enableRewardBehaviour);
        EXPECT_TRUE(DoublerShown());
        EXPECT_EQ(win().rewardBaseTxt->text, "+471");
        Frames(20, kStep);
        EXPECT_NE(win().index, 2) << "sweeping again";
    }
    ButtonOf(win(), "HomeButton")->Press();
    EXPECT_EQ(coins().activeCoins.size(), 10u);
    Frames(110, kStep);
    // Two failed attempts leave the reward as it was, so the plain 471 is paid.
    EXPECT_EQ(GemsManager::Coins(), 471);
    EXPECT_EQ(GameManager::CurrentState(), GameState::InMenus);
}

}  // namespace
}  // namespace TunnelTests
