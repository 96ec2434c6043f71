/*
 * Plays GameManager through runs with the menus and the screen fader in place, and checks what the
 * player would see: active screens, the fader's alpha, the game state and the time scale. The
 * world advances in steps of 0.02 s, so 50 frames are one second and the frame counts in the tests
 * stand for delays. A start covers the screen first, the state turns to Playing behind the cover,
 * and then the fader clears and switches itself off.
 */
#include "flow/GameManager.h"

#include "../world/TunnelTestScene.h"
#include "platform/core/Time.h"
#include "platform/input/InputState.h"
#include "platform/io/LogCapture.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "progression/GemsManager.h"
#include "progression/PlayerPrefsG.h"
#include "progression/UpgradesManager.h"
#include "ui/CoinsScreen.h"
#include "ui/InfoPopup.h"
#include "ui/WinMenu.h"
#include "world/Level.h"

namespace TunnelTests {
namespace {

constexpr float kStep = 0.02f;

// The run flow with the game's screens and fader in the scene.
class GameFlowTest : public TunnelTest {
protected:
    void SetUp() override {
        TunnelTest::SetUp();
        BuildScene([&] {
            // With no random rotation the obstacle stays where it is put, so Crash can rely on the
            // vehicle meeting it.
            for (LevelSection* s : scene.sections) s->randomiseRotation = false;
            AddObstacle(scene.sections[2]->blocks[0].get(), 25);  // in the after-plan section
            AddMenus();
        });
    }
    GameManager& gm() { return *scene.manager; }
    Engine::CanvasGroup& fader() { return *gm().screenFade; }
    // The Ref is tested before it is followed, so a screen that is unset or destroyed counts as
    // not shown. An inactive parent also makes a screen count as hidden.
    bool Shown(const Engine::Ref<MenuScreen>& screen) { return screen && screen->gameObject()->activeInHierarchy(); }
    // One press takes two frames, down and up. Without the release a second call would find the
    // key still held and would not be a new press.
    void PressBack() {
        world.Get<Engine::InputState>().PressKey(Engine::KeyCode::Escape);
        world.Step(kStep);
        world.Get<Engine::InputState>().ReleaseKey(Engine::KeyCode::Escape);
        world.Step(kStep);
    }
    // Gives up after 1000 frames, 20 s of game time, so a missed obstacle fails the assertion
    // instead of looping forever.
    void Crash() {
        for (int i = 0; i < 1000 && !scene.player->crashed; ++i) world.Step(kStep);
        ASSERT_TRUE(scene.player->crashed);
    }
    // The 45 frames are 0.9 s, just past the cover. A failed ASSERT returns from this helper only,
    // so the calling test still goes on.
    void StartAndWait(bool endless) {
        StartRun(endless);
        Frames(45, kStep);  // the 0.8 s cover
        ASSERT_EQ(GameManager::CurrentState(), GameState::Playing);
    }
};

TEST_F(GameFlowTest, TheGameOpensCoveredAndUncoversTheMainMenu) {
    ASSERT_TRUE(gm().screenFade);
    ASSERT_TRUE(gm().mainMenu && gm().restartMenu && gm().pauseMenu && gm().buyGemsMenu && gm().PrivacyMenu);
    EXPECT_TRUE(fader().gameObject()->activeSelf());
    EXPECT_GT(fader().alpha, 0.9f);
    Frames(60, kStep);
    EXPECT_FALSE(fader().gameObject()->activeSelf());  // faded out over 1 s, then switched off
    EXPECT_TRUE(Shown(gm().mainMenu));
    EXPECT_EQ(GameManager::MenuSystem()->CurrentScreen(), gm().mainMenu.get());
}

TEST_F(GameFlowTest, ARunStartsBehindTheCoverAndUncoversAfterwards) {
    Frames(60, kStep);
    StartRun(false);
    EXPECT_TRUE(fader().gameObject()->activeSelf());
    EXPECT_EQ(fader().alpha, 0);
    // 35 frames are 0.7 s, still inside the 0.8 s cover, so the run must not have begun. The next
    // ten bring it to 0.9 s.
    Frames(35, kStep);
    EXPECT_EQ(GameManager::CurrentState(), GameState::InMenus);
    Frames(10, kStep);
    EXPECT_EQ(GameManager::CurrentState(), GameState::Playing);
    EXPECT_TRUE(Level::IsPlayingLevelMode());
    Frames(30, kStep);
    EXPECT_FALSE(fader().gameObject()->activeSelf());
    EXPECT_FALSE(Shown(gm().mainMenu));
}

TEST_F(GameFlowTest, TheFinalCrashFlashesTheScreenAndShowsTheGameOverScreen) {
    StartAndWait(true);
    Frames(30, kStep);
    Crash();
    EXPECT_TRUE(fader().gameObject()->activeSelf());
    EXPECT_GT(fader().alpha, 0.95f);
    EXPECT_EQ(GameManager::CurrentState(), GameState::Dead);
    // 1.4 s after the crash the 1.5 s delay is still running. The next 40 frames reach 2.2 s, and
    // the last 40 reach 3 s, well past the end of the flash.
    Frames(70, kStep);
    EXPECT_FALSE(Shown(gm().restartMenu));
    Frames(40, kStep);  // 1.5 s after the game over, plus the screen's fade
    EXPECT_TRUE(Shown(gm().restartMenu));
    Frames(40, kStep);
    EXPECT_FALSE(fader().gameObject()->activeSelf());  // the 2 s flash is over
    EXPECT_GT(ProgressManager::totalDistance(), 0);
}

TEST_F(GameFlowTest, AProtectedHitFlashesBriefly) {
    StartAndWait(true);
    Frames(30, kStep);
    Crash();
    // 2.4 s outlast the flash of the final crash, so a flash seen later must come from a new hit.
    Frames(120, kStep);
    // This revives the player directly and not through the manager, so the test sets the state
    // back to Playing itself.
    scene.player->Revive();
    gm().state = GameState::Playing;
    ASSERT_FALSE(fader().gameObject()->activeSelf());
    int flashes = 0;  // frames in which the cover came back
    float previous = 0;
    for (int i = 0; i < 100; ++i) {
        world.Step(kStep);
        const float alpha = fader().gameObject()->activeSelf() ? fader().alpha : 0;
        // Only a rise of more than 0.1 within one frame counts, and a fader that is switched off
        // counts as 0. A jump from 0 to 0.9 is one flash, and the falling values after it add
        // nothing.
        if (alpha > previous + 0.1f) ++flashes;
        previous = alpha;
    }
    EXPECT_GT(flashes, 0);
    Frames(30, kStep);
    EXPECT_FALSE(fader().gameObject()->activeSelf());  // 0.5 s flashes
}

TEST_F(GameFlowTest, TheBackKeyActsByState) {
    Frames(60, kStep);
    StartAndWait(true);
    PressBack();
    EXPECT_EQ(GameManager::CurrentState(), GameState::Paused);
    EXPECT_EQ(Engine::Time::timeScale(), 0);
    EXPECT_TRUE(Shown(gm().pauseMenu));
    // This press arrives while the time scale is 0, so the key has to be handled without relying
    // on scaled time.
    PressBack();
    EXPECT_EQ(GameManager::CurrentState(), GameState::Playing);
    EXPECT_EQ(Engine::Time::timeScale(), 1);

    gm().LevelWin();
    PressBack();
    EXPECT_EQ(GameManager::CurrentState(), GameState::Win);

    // The state is set by hand, without a crash, to reach the key's behaviour in Dead alone. That
    // press leads back to the menus, and only the next one, made there, asks to quit.
    gm().state = GameState::Dead;
    PressBack();
    Frames(45, kStep);
    EXPECT_EQ(GameManager::CurrentState(), GameState::InMenus);
    EXPECT_FALSE(Engine::Application::IsQuitRequested());
    PressBack();
    EXPECT_TRUE(Engine::Application::IsQuitRequested());
}

TEST_F(GameFlowTest, ShowersFlyOverTheMenusOnTheCoinsScreen) {
    Frames(60, kStep);
    ASSERT_TRUE(gm().coinsScreenObject);
    EXPECT_EQ(gm().coinsScreenObject.get(), gm().coinsMenu.get());
    EXPECT_TRUE(Shown(gm().coinsMenu)) << "it shows with the main menu";
    int landed = 0;
    gm().ShowCoinsAnimation(false, 10, [&landed] { ++landed; });
    EXPECT_EQ(gm().coinsScreenObject->activeCoins.size(), 10u);
    Frames(60, kStep);
    // The callback belongs to the shower and not to its coins: ten coins raise the count by one.
    EXPECT_EQ(landed, 1);

    // Its gems button opens the gems screen, which shows the counter too.
    gm().coinsMenu->transform()->Find("Panel/BuyGemsButton")->gameObject()->GetComponent<Engine::Button>()->Press();
    Frames(60, kStep);
    EXPECT_TRUE(Shown(gm().buyGemsMenu));
    EXPECT_TRUE(Shown(gm().coinsMenu));

    gm().coinsScreenObject = nullptr;
    Engine::LogCapture log;
    gm().ShowCoinsAnimation(true, 25, [&landed] { ++landed; });
    // No frame has passed since the call, so the callback must have run inside ShowCoinsAnimation
    // itself.
    EXPECT_EQ(landed, 2) << "without the screen what follows the shower still happens";
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "No coin-shower screen"));
}

TEST_F(GameFlowTest, ALevelWinShowsTheWinScreenWhoseCoinsArePaidBeforeTheNextRun) {
    PlayerPrefsG::SetInt(UpgradesManager::COINS_LEVEL_KEY, 3);
    Engine::GameObject::Create("GemsManager")->AddComponent<GemsManager>();
    StartAndWait(false);
    gm().LevelWin();
    // At 2.8 s after the win the screen is still hidden; 40 more frames make it 3.6 s.
    Frames(140, kStep);
    ASSERT_TRUE(gm().winMenu);
    EXPECT_FALSE(Shown(gm().winMenu)) << "the end-of-level message comes first";
    Frames(40, kStep);
    EXPECT_TRUE(Shown(gm().winMenu));
    EXPECT_EQ(GameManager::MenuSystem()->CurrentScreen(), gm().winMenu.get());
    auto* win = dynamic_cast<WinMenu*>(gm().winMenu.get());
    ASSERT_NE(win, nullptr);
    Engine::GameObject* next = win->transform()->Find("Panel/ContinueButton")->gameObject();
    EXPECT_FALSE(next->activeSelf());
    Frames(80, kStep);
    EXPECT_EQ(win->rewardBaseTxt->text, "+471");
    EXPECT_TRUE(Shown(gm().coinsMenu)) << "the counter shows with the win screen";
    ASSERT_TRUE(next->activeSelf());

    next->GetComponent<Engine::Button>()->Press();
    EXPECT_EQ(gm().coinsScreenObject->activeCoins.size(), 10u);
    // After 0.4 s the coins are in the wallet while the state is still Win, so the payment does
    // not wait for the next run. The same 471 at the end shows that it is made just once.
    Frames(20, kStep);
    EXPECT_EQ(GemsManager::Coins(), 471);
    EXPECT_EQ(GameManager::CurrentState(), GameState::Win);
    Frames(100, kStep);  // the shower lands, then the run starts behind the fader
    EXPECT_EQ(GameManager::CurrentState(), GameState::Playing);
    EXPECT_FALSE(Level::IsPlayingLevelMode());
    EXPECT_FALSE(Shown(gm().winMenu));
    EXPECT_EQ(GemsManager::Coins(), 471);
}

TEST_F(GameFlowTest, ShowInfoUsesThePopupForTwoSeconds) {
    InfoPopup* popup = Engine::FindObjectOfType<InfoPopup>();
    ASSERT_NE(popup, nullptr);
    GameManager::ShowInfo("hello");
    world.Step(kStep);
    EXPECT_TRUE(popup->isShowing());
    // 150 frames are 3 s, comfortably past the two seconds.
    Frames(150, kStep);
    EXPECT_FALSE(popup->isShowing());
}

}  // namespace
}  // namespace TunnelTests
