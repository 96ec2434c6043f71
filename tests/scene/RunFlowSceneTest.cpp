#include "scene/GameSceneFixture.h"

#include "platform/input/InputState.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiRaycaster.h"
#include "player/PlayerControl.h"
#include "progression/GemsManager.h"
#include "progression/ProgressManager.h"
#include "ui/HUD.h"
#include "world/LevelManager.h"

#include <gtest/gtest.h>

using namespace Quillfen::Vorlane;

namespace {

// The game played through clicks at the centre of what the player sees (so whatever covers a button
// stops the click) and the back key.
class RunFlowSceneTest : public SceneTests::GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        if (HasFatalFailure()) return;
        player = game->player.get();
        canvas = Engine::GameObject::Find("Canvas")->transform();
    }

    // True when the click reached a button.
    bool Click(const char* path) {
        Engine::Transform* t = canvas->Find(path);
        if (!t || !t->gameObject()->activeInHierarchy()) return false;
        const auto* rect = t->gameObject()->GetComponent<Engine::RectTransform>();
        const bool pressed = Engine::UiRaycaster::Click(rect->GetCanvasRect().center());
        world.Step(kFrame);
        return pressed;
    }
    void PressBack() {
        world.Get<Engine::InputState>().PressKey(Engine::KeyCode::Escape);
        world.Step(kFrame);
        world.Get<Engine::InputState>().ReleaseKey(Engine::KeyCode::Escape);
        world.Step(kFrame);
    }
    bool Shown(const Engine::Ref<MenuScreen>& screen) const { return screen && screen->gameObject()->activeInHierarchy(); }

    void StartLevelRun() {
        Frames(70);  // the main menu is uncovered
        ASSERT_TRUE(Click("MainMenu/Panel/LevelMode/PlayButton"));
        ASSERT_TRUE(RunUntil([] { return GameManager::CurrentState() == GameState::Playing; }, 2));
    }
    // An obstacle in the vehicle's path, close enough to be hit within `seconds` at its speed.
    bool ObstacleWithin(float seconds) const {
        const int interact = Engine::LayerMask::NameToLayer(PlayerControl::INTERACTABLE_LAYER);
        const int obstacles = Engine::LayerMask::DefaultRaycastLayers & ~(interact >= 0 ? 1 << interact : 0);
        const float r = player->collisionRadius;
        Engine::RaycastHit hit;
        return Engine::Physics::SphereCast(player->transform()->position() - Engine::Vector3{0, 0, r}, r, {0, 0, 1}, hit,
                                           player->Speed() * seconds, obstacles);
    }

    // Nothing of a run is kept but what it had earned before the player left it.
    struct Kept {
        int gameOvers = Engine::PlayerPrefs::GetInt(GameManager::GAME_OVER_KEY);
        float record = GameManager::RecordDistance();
        float totalKm = Engine::PlayerPrefs::GetFloat(ProgressManager::TOTAL_DISTANCE_KEY, 0);
        int runs = GameManager::instance()->runCount;
        int gems = GemsManager::Gems();
    };
    // `adverts`: runs the advert rule counted meanwhile.
    void ExpectKept(const Kept& before, int adverts = 0) const {
        const Kept now;
        EXPECT_EQ(now.gameOvers, before.gameOvers);
        EXPECT_EQ(now.record, before.record);
        EXPECT_EQ(now.totalKm, before.totalKm);
        EXPECT_EQ(now.runs, before.runs + adverts) << "the advert rule runs for an ended run only";
        EXPECT_EQ(now.gems, before.gems);
    }
    // The main menu stays, and nothing of the run shows over it, for `seconds`.
    void ExpectOnlyTheMainMenuFor(float seconds) {
        bool otherScreen = false;
        RunUntil(
            [&] {
                otherScreen = otherScreen || Shown(game->reviveMenu) || Shown(game->restartMenu) || Shown(game->winMenu);
                return false;
            },
            seconds);
        EXPECT_FALSE(otherScreen);
        EXPECT_EQ(GameManager::CurrentState(), GameState::InMenus);
        EXPECT_TRUE(Shown(game->mainMenu));
        EXPECT_EQ(game->menuSystem->HUD()->canvasGroup->alpha, 0) << "the run's HUD over the menus";
    }

    PlayerControl* player = nullptr;
    Engine::Transform* canvas = nullptr;
};

}  // namespace

// The fade to the menus takes 0.8 s; an obstacle just ahead would be hit in it if the run went on.
TEST_F(RunFlowSceneTest, APausedRunLeftJustBeforeAnObstacleEndsWithoutACrash) {
    StartLevelRun();
    ASSERT_TRUE(RunUntil([&] { return ObstacleWithin(0.4f); }, 60));
    PressBack();
    ASSERT_EQ(GameManager::CurrentState(), GameState::Paused);
    const Kept before;
    ASSERT_TRUE(Click("PauseMenu/Panel/HomeButton"));
    EXPECT_EQ(Engine::Time::timeScale(), 1);
    PressBack();  // a second thought on the way out neither quits nor comes back to the run
    EXPECT_FALSE(Engine::Application::IsQuitRequested());
    ExpectOnlyTheMainMenuFor(4);
    EXPECT_FALSE(player->crashed);
    ExpectKept(before);
}

// A crash that a revive may still follow leaves the revive screen due 1.5 s later.
TEST_F(RunFlowSceneTest, ARunLeftWhileItsReviveIsDueOffersNoReviveOverTheMenus) {
    GemsManager::GiveGems(20, [] {});
    StartLevelRun();
    player->isInvincible = true;  // past the distance a revive needs
    ASSERT_TRUE(RunUntil([&] { return game->levelManager->TotalDistance() > game->limitToRevive + 50; }, 60));
    player->isInvincible = false;
    ASSERT_TRUE(RunUntil([&] { return player->crashed; }, 60));
    Frames(30);
    PressBack();
    ASSERT_EQ(GameManager::CurrentState(), GameState::Paused);
    const Kept before;
    ASSERT_TRUE(Click("PauseMenu/Panel/HomeButton"));
    ExpectOnlyTheMainMenuFor(10);
    ExpectKept(before);
}

// After a game over the back key goes to the menus before the game-over screen is due: the run was
// counted when it ended and its advert rule runs as the player leaves, but its screen does not follow
// the player there.
TEST_F(RunFlowSceneTest, BackBeforeTheGameOverScreenKeepsItFromTheMenus) {
    StartLevelRun();
    ASSERT_TRUE(RunUntil([] { return GameManager::CurrentState() == GameState::Dead; }, 60));
    const Kept before;
    EXPECT_EQ(before.gameOvers, 1);
    PressBack();
    ExpectOnlyTheMainMenuFor(4);
    ExpectKept(before, 1);
}

// The game opens covered and uncovers the main menu over 1 s; what shows through may be clicked.
TEST_F(RunFlowSceneTest, TheMainMenuTakesClicksWhileItIsUncovered) {
    Frames(18);
    ASSERT_TRUE(game->screenFade->gameObject()->activeInHierarchy());
    EXPECT_TRUE(Click("MainMenu/Panel/PrivacyButton"));
    Frames(70);
    EXPECT_TRUE(Shown(game->PrivacyMenu));
}

// Covering leads to another screen: what is under the cover takes no click meanwhile.
TEST_F(RunFlowSceneTest, NothingUnderTheCoverOfARunStartTakesAClick) {
    Frames(70);
    ASSERT_TRUE(Click("MainMenu/Panel/LevelMode/PlayButton"));
    Frames(6);
    EXPECT_FALSE(Click("MainMenu/Panel/PrivacyButton"));
    ASSERT_TRUE(RunUntil([] { return GameManager::CurrentState() == GameState::Playing; }, 2));
    EXPECT_FALSE(Shown(game->PrivacyMenu));
}

// The final crash flashes the screen for 2 s and the revive screen is due after 1.5 s: its buttons
// take clicks as soon as it shows.
TEST_F(RunFlowSceneTest, TheReviveScreenTakesClicksThroughTheCrashFlash) {
    GemsManager::GiveGems(20, [] {});
    StartLevelRun();
    player->isInvincible = true;
    ASSERT_TRUE(RunUntil([&] { return game->levelManager->TotalDistance() > game->limitToRevive + 50; }, 60));
    player->isInvincible = false;
    ASSERT_TRUE(RunUntil([&] { return player->crashed; }, 60));
    ASSERT_TRUE(RunUntil([&] { return Shown(game->reviveMenu); }, 2));
    Frames(12);
    ASSERT_TRUE(game->screenFade->gameObject()->activeInHierarchy()) << "the flash is still on";
    EXPECT_TRUE(Click("ReviveMenu/Panel/GemsContinueButton"));
    EXPECT_FALSE(player->crashed);
    EXPECT_EQ(GemsManager::Gems(), 15);
}
