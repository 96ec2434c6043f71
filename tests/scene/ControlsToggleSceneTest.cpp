/*
 * Plays the main menu's controls toggle in the running scene. Clicks go through the UI raycaster,
 * while touches, keys and tilt go into the world's InputState. The outcome is read from the
 * player, the saved preferences, the HUD arrows and the toggle's icon. Each test calls Load first,
 * because it starts the scene and fills the player and hud pointers the tests use; StartLevel and
 * BackToTheMenu then move between menu and run. Waiting means stepping the world a counted number
 * of frames, so nothing depends on the machine's clock.
 */
#include "scene/GameBoot.h"

#include "flow/GameManager.h"
#include "platform/core/World.h"
#include "platform/input/InputState.h"
#include "platform/io/Application.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/io/Screen.h"
#include "platform/physics/LayerMask.h"
#include "platform/random/Random.h"
#include "platform/sdk/LocalConsentSdk.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UiRaycaster.h"
#include "player/PlayerControl.h"
#include "scene/ControlsToggleBuilder.h"
#include "scene/SceneSprites.h"
#include "ui/HUD.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace Quillfen::Vorlane;

namespace {

constexpr float kFrame = 1.0f / 60;

// The game's scene with fresh saved data on a phone (or, for the last test, a desktop) where no consent
// is asked, played by clicks on what is on screen, touches and tilt.
class ControlsToggleSceneTest : public ::testing::Test {
protected:
    // Runs before the world member is destroyed, even when a test has stopped at a failed ASSERT.
    // These settings are static rather than part of the world, so they would otherwise carry over
    // into later tests in the same process.
    void TearDown() override {
        Engine::LayerMask::ResetForTests();
        Engine::Application::ResetForTests();
        Engine::Application::SetMobilePlatform(false);
        Engine::Screen::SetSleepTimeout(Engine::SleepTimeout::SystemSetting);
        Engine::PlayerPrefs::DeleteAll();
    }

    // Returns void because gtest's ASSERT macros leave the function with a plain return. Player
    // and HUD are looked up after the start, since they come from the scene it builds.
    void Load(bool mobile) {
        Engine::PlayerPrefs::DeleteAll();
        // Seeded before the start, so that random draws made while the scene is built repeat from
        // run to run.
        Engine::Random::InitState(20261223);
        // As the game starts with --consent not-required: no form covers what the player clicks.
        Engine::LocalConsentSdk::Options consent;
        consent.consentRequired = false;
        GameBoot::Start(world, {.mobile = mobile, .consent = std::make_shared<Engine::LocalConsentSdk>(consent)});
        Frames(90);  // the fader uncovers the main menu
        player = GameManager::Player();
        hud = Engine::FindObjectOfType<HUD>();
        ASSERT_TRUE(player && hud);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(kFrame);
    }
    // Adding a half rounds to the nearest frame: 0.4 s is 24 frames even if the float division
    // lands just under 24, where a bare cast would give 23.
    void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f)); }

    // Paths are relative to the Canvas object. CentreOf checks for a null result; the other
    // callers dereference it directly, so their path must exist.
    static Engine::Transform* Find(const std::string& path) {
        return Engine::GameObject::Find("Canvas")->transform()->Find(path);
    }
    static Engine::Vector2 CentreOf(const std::string& path) {
        Engine::Transform* t = Find(path);
        return t ? t->gameObject()->GetComponent<Engine::RectTransform>()->GetCanvasRect().center() : Engine::Vector2{};
    }
    // A click where the player sees the control: whatever lies on top there takes it.
    static bool Click(const std::string& path) { return Engine::UiRaycaster::Click(CentreOf(path)); }

    static std::string Toggle() { return std::string("MainMenu/") + ControlsToggleBuilder::NAME; }
    static const Engine::Image* Icon() {
        return Find(Toggle() + "/ControlsIcon")->gameObject()->GetComponent<Engine::Image>();
    }

    // Needs the main menu uncovered, as the click goes to whatever is on top. The 1.2 s are 72
    // frames for the game to reach Playing.
    void StartLevel() {
        ASSERT_TRUE(Click("MainMenu/Panel/LevelMode/PlayButton"));
        Seconds(1.2f);
        ASSERT_EQ(GameManager::CurrentState(), GameState::Playing);
    }
    // Needs a run in progress. The key stays down for one whole step so that the frame sees it,
    // and the half second lets the pause menu come up before its button is clicked.
    void BackToTheMenu() {
        input().PressKey(Engine::KeyCode::Escape);
        world.Step(kFrame);
        input().ReleaseKey(Engine::KeyCode::Escape);
        Seconds(0.5f);
        ASSERT_TRUE(Click("PauseMenu/Panel/HomeButton"));
        Seconds(2.5f);  // the cover, then the fader uncovers the main menu
        ASSERT_EQ(GameManager::CurrentState(), GameState::InMenus);
    }

    // How far round the tube the vehicle stands, to the right of the axis positive.
    float Across() const { return player->transform()->position().x; }
    Engine::InputState& input() { return world.Get<Engine::InputState>(); }
    // Asks for activeInHierarchy, so an arrow under an inactive parent counts as hidden too.
    bool ArrowsShown() const {
        return hud->leftArrow->gameObject()->activeInHierarchy() && hud->rightArrow->gameObject()->activeInHierarchy();
    }

    Engine::World world;
    PlayerControl* player = nullptr;
    HUD* hud = nullptr;
};

}  // namespace

TEST_F(ControlsToggleSceneTest, ThePhonesToggleSwitchesTheModeStoresItAndShowsIt) {
    Load(true);
    ASSERT_TRUE(Find(Toggle())->gameObject()->activeInHierarchy());
    EXPECT_EQ(player->inputMode, MobileInputMode::Touch);
    EXPECT_EQ(Icon()->sprite, SceneSprites::Get("ControlTouch"));

    // The rows are successive presses from the Touch start checked above, so their order matters:
    // the first goes to tilt, the second back to touch.
    const struct {
        MobileInputMode mode;
        int stored;
        const char* picture;
    } presses[] = {{MobileInputMode::Accelerometer, 1, "ControlTilt"}, {MobileInputMode::Touch, 0, "ControlTouch"}};
    for (const auto& press : presses) {
        SCOPED_TRACE(press.picture);
        ASSERT_TRUE(Click(Toggle()));
        Frames(1);
        EXPECT_EQ(player->inputMode, press.mode);
        // The fallback of -1 matches neither stored value, so a press that saved nothing fails
        // even where 0 is expected.
        EXPECT_EQ(Engine::PlayerPrefs::GetInt(PlayerControl::INPUT_MODE_KEY, -1), press.stored);
        EXPECT_EQ(Icon()->sprite, SceneSprites::Get(press.picture));
        EXPECT_TRUE(Icon()->sprite->hasPixels());
    }
}

TEST_F(ControlsToggleSceneTest, TouchHalvesSteerARunUnderTheArrowHints) {
    Load(true);
    StartLevel();
    ASSERT_TRUE(ArrowsShown());
    for (const Engine::Ref<Engine::RectTransform>& arrow : {hud->leftArrow, hud->rightArrow}) {
        const Engine::Image* image = arrow->GetComponent<Engine::Image>();
        EXPECT_TRUE(image->sprite && image->sprite->hasPixels()) << arrow->gameObject()->name;
        EXPECT_GT(image->color.a, 0.5f);
    }

    const float start = Across();
    const float width = static_cast<float>(Engine::Screen::width());
    // A quarter of the width lies in the left half, and three quarters, further down, in the right
    // half.
    input().BeginTouch(1, {width * 0.25f, 600});
    Seconds(0.4f);
    input().EndTouch(1, {width * 0.25f, 600});
    Frames(2);
    const float afterLeft = Across();
    EXPECT_LT(afterLeft, start - 0.5f);

    input().BeginTouch(1, {width * 0.75f, 600});
    Seconds(0.4f);
    input().EndTouch(1, {width * 0.75f, 600});
    // Two frames let the release take effect before the position is read.
    Frames(2);
    EXPECT_GT(Across(), afterLeft + 0.5f);
    EXPECT_EQ(GameManager::CurrentState(), GameState::Playing);
}

TEST_F(ControlsToggleSceneTest, TiltSteersARunWithoutArrowsAndTouchBringsThemBack) {
    Load(true);
    ASSERT_TRUE(Click(Toggle()));
    StartLevel();
    EXPECT_FALSE(ArrowsShown());
    EXPECT_EQ(Engine::Screen::sleepTimeout(), Engine::SleepTimeout::NeverSleep);

    // The phone rolled to the right and then to the left, as the desktop emulates it.
    const float start = Across();
    // Each reading is about one unit long (0.0144 + 0.36 + 0.6241 = 0.9985), and the sign of x
    // gives the side the phone is rolled to.
    input().SetAcceleration({0.12f, -0.6f, -0.79f});
    Seconds(0.4f);
    const float afterRight = Across();
    EXPECT_GT(afterRight, start + 0.5f);
    input().SetAcceleration({-0.12f, -0.6f, -0.79f});
    Seconds(0.4f);
    EXPECT_LT(Across(), afterRight - 0.5f);
    // Levels the phone again, so no tilt is left over for the second run.
    input().SetAcceleration({0, -0.6f, -0.8f});

    BackToTheMenu();
    ASSERT_TRUE(Click(Toggle()));
    StartLevel();
    EXPECT_TRUE(ArrowsShown()) << "the hints come back with touch steering";
}

// A desktop steers with the keyboard whichever mode is stored, so it offers no choice.
TEST_F(ControlsToggleSceneTest, ADesktopShowsNoToggle) {
    Load(false);
    EXPECT_FALSE(Find(Toggle())->gameObject()->activeInHierarchy());
    // The inactive toggle still has a rectangle, so this clicks where it would be. The result is
    // ignored, as only the effect on the mode matters.
    Engine::UiRaycaster::Click(CentreOf(Toggle()));
    Frames(1);
    // Load cleared the preferences, so the key could exist here only if something had stored a
    // mode since.
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey(PlayerControl::INPUT_MODE_KEY));
    EXPECT_EQ(player->inputMode, MobileInputMode::Touch);
}
