#include "app/StandardGamepad.h"

#include "app/CanvasLayout.h"
#include "app/DesktopControls.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/io/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiTestScene.h"

#include <gtest/gtest.h>

#include <initializer_list>

using Desktop::DesktopControls;
using Desktop::StandardGamepad;
using Engine::KeyCode;
using namespace UiTestScene;

namespace {

constexpr float kFrame = 1.0f / 60;

// A browser's pad in the standard layout, fed to the controls over a menu with one button.
class StandardGamepadTest : public ::testing::Test {
protected:
    StandardGamepadTest() {
        Engine::Application::SetMobilePlatform(false);
        Engine::Canvas* canvas = MakeCanvas();
        Engine::Image* image = MakeImage(canvas, "Play", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 150}});
        play = image->gameObject()->AddComponent<Engine::Button>();
        play->Keep(play->onClick.Subscribe([this] { ++clicks; }));
        controls.SetLayout(Desktop::CanvasLayout{{1080, 1920}, 540, 960});
    }
    ~StandardGamepadTest() override { Engine::Application::ResetForTests(); }

    // One frame with the pad's buttons (indices of the standard layout) and stick.
    void Frame(std::initializer_list<int> buttons, float stick = 0, bool connected = true) {
        StandardGamepad::Sample sample{.connected = connected, .stickX = stick};
        for (int b : buttons) sample.buttons |= 1u << b;
        pad.Apply(sample, controls);
        controls.BeginFrame(kFrame);
        world.Step(kFrame);
    }

    Engine::World world;
    Engine::Button* play = nullptr;
    int clicks = 0;
    DesktopControls controls;
    StandardGamepad pad;
};

TEST_F(StandardGamepadTest, ButtonsHoldTheKeysTheDesktopsControllersPress) {
    const struct {
        int button;
        KeyCode key;
    } cases[] = {{0, KeyCode::Return},     {1, KeyCode::Escape},    {8, KeyCode::Escape},
                 {9, KeyCode::Escape},     {12, KeyCode::UpArrow},  {13, KeyCode::DownArrow},
                 {14, KeyCode::LeftArrow}, {15, KeyCode::RightArrow}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        Frame({c.button});
        EXPECT_TRUE(controls.IsHeld(c.key));
        Frame({});
        EXPECT_FALSE(controls.IsHeld(c.key));
    }
    // The face buttons X and Y, the shoulders, the sticks' clicks and the home button mean nothing here.
    Frame({2, 3, 4, 5, 6, 7, 10, 11, 16});
    for (const auto& c : cases) EXPECT_FALSE(controls.IsHeld(c.key));
}

TEST_F(StandardGamepadTest, TheDpadChoosesAControlAndAPressesItAsTheKeysDo) {
    Frame({12});
    EXPECT_EQ(Engine::EventSystem::current().currentSelectedGameObject(), play->gameObject());
    Frame({});
    Frame({0});
    Frame({0});  // held: one press
    Frame({});
    EXPECT_EQ(clicks, 1);
}

TEST_F(StandardGamepadTest, TheStickSteersAndTheLastPadGoneLetsGoOfEverything) {
    Frame({}, 0.6f);
    EXPECT_FLOAT_EQ(controls.horizontal(), 0.5f);  // past the dead zone of 0.2
    // B and Start are both the back key: it is held while either is.
    Frame({1, 9, 14}, 0.6f);
    pad.Apply({.connected = true, .buttons = 1u << 9 | 1u << 14, .stickX = 0.6f}, controls);
    EXPECT_TRUE(controls.IsHeld(KeyCode::Escape));
    EXPECT_FALSE(Engine::Input::GetKeyUp(KeyCode::Escape));
    Frame({9, 14}, 0.6f);

    // Unplugged with buttons down: the game sees them let go.
    pad.Apply({.connected = false, .buttons = 1u << 9 | 1u << 14, .stickX = 0.6f}, controls);
    EXPECT_FALSE(controls.IsHeld(KeyCode::Escape));
    EXPECT_TRUE(Engine::Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(controls.IsHeld(KeyCode::LeftArrow));
    for (int i = 0; i < 30; ++i) Frame({}, 0, false);
    EXPECT_EQ(controls.horizontal(), 0);
}

}  // namespace
