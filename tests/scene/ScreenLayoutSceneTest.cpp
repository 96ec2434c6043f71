#include "scene/GameBoot.h"

#include "app/Autopilot.h"
#include "app/DesktopControls.h"
#include "app/UiNavigator.h"
#include "consent/PellumiGdprManager.h"
#include "consent/PellumiGdprUtilities.h"
#include "flow/GameManager.h"
#include "localization/LocalizationMaster.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/io/ScopedEnv.h"
#include "platform/io/WallClock.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "player/PlayerControl.h"
#include "progression/GemsManager.h"
#include "progression/PlayerPrefsG.h"
#include "progression/ProgressManager.h"
#include "ui/MenuScreen.h"
#include "ui/SettingsManager.h"
#include "world/LevelManager.h"

#include "ScreenLayoutProbe.h"
#include "SceneTestState.h"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

using namespace Quillfen::Vorlane;

namespace {

// The windows a player may play in: a phone's portrait at two densities, a small landscape desktop
// window and a full-HD monitor.
struct WindowSize {
    int width, height;
};
constexpr WindowSize kWindows[] = {{540, 960}, {1080, 1920}, {800, 600}, {1920, 1080}};

// Every screen a player reaches, walked through the real scene in the language of the test by a
// player's taps and keys (an autopilot steers where a run has to go far), and looked at in every
// window size: no control or text meets another or leaves the window, and every text fits its box.
class ScreenLayoutSceneTest : public SceneTests::SceneTest, public ::testing::WithParamInterface<const char*> {
protected:
    void TearDown() override {
        EXPECT_TRUE(faults.empty()) << fmt::format("{}", fmt::join(faults, "\n"));
        SceneTest::TearDown();
    }

    void Load(bool phone) {
        GameBoot::Start(world, {.mobile = phone});
        game = GameManager::instance();
        ASSERT_NE(game, nullptr);
        ASSERT_EQ(LocalizationMaster::Instance()->GetCurrentLoadedLanguage(), GetParam());
        ASSERT_TRUE(Until([this] { return Shown(game->mainMenu); }, 3));
        Wait(1);  // the fader and the wallet's bar
    }

    // One frame as the desktop runs it: the controls, the autopilot where no key steers, the world.
    void Frame() {
        hands.BeginFrame(kFrame);
        if (pilot && hands.horizontal() == 0) pilot->BeforeFrame(kFrame);
        world.Step(kFrame);
    }
    bool Until(const std::function<bool()>& done, float seconds) {
        for (float t = 0; t < seconds && !done(); t += kFrame) Frame();
        return done();
    }
    void Wait(float seconds) {
        Until([] { return false; }, seconds);
    }
    static bool Shown(const Engine::Ref<MenuScreen>& screen) {
        return screen && screen->gameObject()->activeInHierarchy() && screen->CanvasGroup()->alpha > 0.99f;
    }
    // Waits for the control to be on screen and at rest, then taps its centre.
    void Tap(const std::string& path) {
        Engine::Transform* t = Engine::GameObject::Find("Canvas")->transform()->Find(path);
        ASSERT_NE(t, nullptr) << path;
        Engine::GameObject* go = t->gameObject();
        const auto* control = go->GetComponent<Engine::Selectable>();
        ASSERT_NE(control, nullptr) << path;
        ASSERT_TRUE(Until([control] { return Desktop::UiNavigator::IsSettled(*control); }, 5)) << path;
        hands.Tap(*go);
        Frame();
    }
    void Press(Engine::KeyCode key) {
        hands.KeyDown(key);
        Frame();
        hands.KeyUp(key);
        Frame();
    }

    // What is on screen now, in every window; the walk goes on in the first.
    void Look(const std::string& moment) {
        for (const WindowSize w : kWindows)
            for (const std::string& fault : probe.Faults(SceneTests::ScreenLayoutProbe::Fit(w.width, w.height)))
                faults.push_back(fmt::format("{} at {}x{}: {}", moment, w.width, w.height, fault));
        SceneTests::ScreenLayoutProbe::Fit(kWindows[0].width, kWindows[0].height);
    }

    // The main menu's rows under the upgrades: whichever of their buttons show, they stand centred.
    void LookAtTheRows(const std::string& moment) {
        const std::vector<std::vector<std::string>> rows = {
            {"SoundButton", "FollowUsButton", "ControlsButton"}, {"GameCenterButton", "RateUsButton"}};
        for (const WindowSize w : kWindows) {
            const Desktop::CanvasLayout window = SceneTests::ScreenLayoutProbe::Fit(w.width, w.height);
            for (const std::vector<std::string>& row : rows) {
                float left = 1e30f, right = -1e30f;
                for (const std::string& name : row) {
                    const Engine::GameObject* button = Engine::GameObject::Find("Canvas/MainMenu/" + name);
                    if (!button || !button->activeInHierarchy()) continue;
                    const Engine::Rect r = button->GetComponent<Engine::RectTransform>()->GetCanvasRect();
                    left = std::min(left, r.x);
                    right = std::max(right, r.x + r.width);
                }
                const float middle = window.canvasSize().x / 2;
                if (left < right && std::abs((left + right) / 2 - middle) > 1)
                    faults.push_back(fmt::format("{} at {}x{}: the row of {} stands {:.0f} off the middle", moment, w.width,
                                                 w.height, fmt::join(row, ", "), (left + right) / 2 - middle));
            }
        }
        SceneTests::ScreenLayoutProbe::Fit(kWindows[0].width, kWindows[0].height);
    }

    void PlayLevel() {
        Tap("MainMenu/Panel/LevelMode/PlayButton");
        ASSERT_TRUE(Until([] { return GameManager::CurrentState() == GameState::Playing; }, 3));
    }

    EngineTests::ScopedEnv language{LocalizationMaster::LANGUAGE_ENV, GetParam()};
    EngineTests::ScopedEnv noForm{"VORLANE_CONSENT", "not-required"};
    Desktop::DesktopControls hands;
    std::optional<Headless::Autopilot> pilot;
    SceneTests::ScreenLayoutProbe probe;
    GameManager* game = nullptr;
    std::vector<std::string> faults;
};

// A player who has played before (so the rating button shows), in one of the two US states with a
// consent screen of their own, with gems for a revive: the menus, a run, its revive and game over,
// then a level won.
TEST_P(ScreenLayoutSceneTest, EveryScreenOfTheDesktopGameFitsEveryWindow) {
    Engine::PlayerPrefs::SetInt(SettingsManager::GAMES_PLAYED_KEY, SettingsManager::kRateUsGames);
    Engine::PlayerPrefs::SetFloat(ProgressManager::TOTAL_DISTANCE_KEY, 25);
    Engine::PlayerPrefs::SetInt(PellumiStudio::PellumiLibs::GDPR::PellumiGdprUtilities::IsCustomGdprRegionKey, 1);
    PlayerPrefsG::SetInt(GemsManager::GEMS_KEY, 10);
    Load(false);
    ASSERT_TRUE(Engine::GameObject::Find("Canvas/MainMenu/RateUsButton")->activeInHierarchy());
    Look("main menu");
    LookAtTheRows("main menu");
    Tap("MainMenu/Panel/LevelMode/ModeButton");
    Wait(0.5f);
    Look("main menu, endless mode");
    Tap("MainMenu/Panel/EndlessMode/ModeButton");

    Tap("CoinsMenu/Panel/BuyGemsButton");
    Wait(1);
    Look("gems screen");
    Tap("BuyGems/Panel/BackButton");

    ASSERT_TRUE(Until([] { return PellumiStudio::PellumiLibs::GDPR::PellumiGdprManager::IsInitialized(); }, 3));
    Tap("MainMenu/Panel/PrivacyButton");
    Wait(1);
    Look("privacy menu");
    Tap("PrivacyMenu/Panel/PrivacySettingsButton");
    Look("consent screen, switch off");
    Tap("CustomGdpr/Panel/DoNotSellSwitch");
    Look("consent screen, switch on");
    Tap("CustomGdpr/Panel/AcceptButton");
    Tap("PrivacyMenu/Panel/BackButton");

    Engine::WallClock::Advance(2);  // the first gift falls due
    ASSERT_TRUE(Until([this] { return Shown(game->mainMenu); }, 3));
    Wait(1.1f);
    Tap("MainMenu/GiftButton");
    Wait(0.5f);
    Look("gift taken");
    Wait(2);

    PlayLevel();
    pilot.emplace(Headless::Autopilot::Settings{.skill = 1, .seed = 3, .useMenus = false});
    Wait(3);
    Look("HUD");
    Press(Engine::KeyCode::Escape);
    ASSERT_TRUE(Until([this] { return Shown(game->pauseMenu); }, 2));
    Look("pause");
    Tap("PauseMenu/Panel/ResumeButton");

    // Far enough for a revive, then nobody steers.
    ASSERT_TRUE(Until([this] { return game->levelManager->TotalDistance() > static_cast<float>(game->limitToRevive) + 20; }, 60));
    pilot.reset();
    ASSERT_TRUE(Until([this] { return game->player->crashed; }, 60));
    ASSERT_TRUE(Until([this] { return Shown(game->reviveMenu); }, 3));
    Look("revive");
    ASSERT_TRUE(Until([this] { return Shown(game->restartMenu); }, 10));
    Wait(3.5f);  // the counters and the level bar
    Look("game over");

    Tap("RestartMenu/Panel/RestartButton");
    ASSERT_TRUE(Until([] { return GameManager::CurrentState() == GameState::Playing; }, 3));
    pilot.emplace(Headless::Autopilot::Settings{.skill = 1, .seed = 3, .useMenus = false});
    ASSERT_TRUE(Until([] { return GameManager::CurrentState() == GameState::Win; }, 120));
    pilot.reset();
    ASSERT_TRUE(Until([this] { return Shown(game->winMenu); }, 5));
    Wait(4);  // the coins counted and the buttons in
    Look("win");
}

// A new player on a phone: the steering toggle in the main menu's row, the touch arrows in a run.
TEST_P(ScreenLayoutSceneTest, ThePhonesMenuAndHudFitEveryWindow) {
    Load(true);
    Look("phone's main menu");
    LookAtTheRows("phone's main menu");
    PlayLevel();
    Wait(2);
    Look("phone's HUD");
}

INSTANTIATE_TEST_SUITE_P(Languages, ScreenLayoutSceneTest, ::testing::Values("ar", "en", "fr"));

}  // namespace
