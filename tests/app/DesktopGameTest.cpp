#include "GameWindow.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using AppTests::Area;
using AppTests::Count;
using AppTests::Picture;
using AppTests::Region;
using AppTests::White;

// The menus' buttons are orange (0.95, 0.55, 0.12).
bool Orange(const unsigned char* p) { return p[0] > 200 && p[1] > 110 && p[1] < 170 && p[2] < 70; }
// Anything brighter than the camera's near-black background (0.01, 0.01, 0.03).
bool Lit(const unsigned char* p) { return p[0] + p[1] + p[2] > 40; }

// Where things are in a 540 x 960 window: every menu screen is a centred 900 x 1100 panel (half of that
// in pixels) with its title at the top and its buttons below, and the HUD's distance and speed sit in
// the top corners. The main menu's panel is shorter, its start and mode buttons sit lower, under the
// level to play, and side buttons line the bottom.
constexpr Region kTitle{140, 255, 400, 315};
constexpr Region kButtons[3] = {{120, 375, 420, 435}, {120, 470, 420, 530}, {120, 565, 420, 625}};
constexpr Region kMenuTitle{140, 285, 400, 335};
constexpr Region kMenuButtons[3] = {{120, 500, 420, 560}, {120, 590, 420, 640}, {160, 668, 380, 707}};
constexpr Region kBelowPanel{0, 780, 540, 960};
constexpr Region kDistance{5, 5, 110, 55};
constexpr Region kSpeed{380, 5, 535, 55};

// The whole game as a new player meets it, scripted: the main menu over the idle tunnel, a level run
// started with the mouse, steering, and the pause screen from the back key.
class DesktopGameTest : public AppTests::GameWindowTest {};

TEST_F(DesktopGameTest, MenuRunSteeringAndPause) {
    // The run starts about 0.8 s after the click, behind the fader; the pause comes before the end of
    // the start section's first block, which holds no obstacle, so no layout can end the run first.
    dir.Write("play.txt",
              "2.5  click  Canvas/MainMenu/Panel/LevelMode/PlayButton\n"
              "4.0  hold   Left 1.5\n"
              "5.6  press  Escape\n");
    const std::string shots = Screenshot(2, "menu.png") + Screenshot(4, "run.png") + Screenshot(5.4f, "steer.png") +
                              Screenshot(6.4f, "pause.png") + Screenshot(6.9f, "still.png");
    ASSERT_EQ(Run("--consent not-required --seed 7 --window 540x960 --seconds 7 --script " + File("play.txt").string() + shots), 0) << log;
    EXPECT_EQ(log.find("[error]"), std::string::npos) << log;
    const Picture menu(File("menu.png")), run(File("run.png")), steer(File("steer.png")), pause(File("pause.png")),
        still(File("still.png"));
    ASSERT_TRUE(menu.loaded() && run.loaded() && steer.loaded() && pause.loaded() && still.loaded()) << log;

    // The main menu: its title and three buttons with their labels, the tunnel around the panel, no HUD.
    EXPECT_GT(Count(menu, kMenuTitle, White), 1000);
    for (const Region& button : kMenuButtons) {
        EXPECT_GT(Count(menu, button, Orange), Area(button) / 2);
        EXPECT_GT(Count(menu, button, White), 100);
    }
    EXPECT_GT(Count(menu, kBelowPanel, Lit), Area(kBelowPanel) / 4);
    EXPECT_EQ(Count(menu, kDistance, White), 0);

    // The run: the menu has gone, the tunnel fills the window, and the HUD shows distance and speed.
    // (Obstacles share the buttons' orange, so a few orange pixels are no menu.)
    for (const Picture* p : {&run, &steer}) {
        EXPECT_LT(Count(*p, kMenuButtons[0], Orange), Area(kMenuButtons[0]) / 4);
        EXPECT_LT(Count(*p, kMenuTitle, White), 100);
        EXPECT_GT(p->Count(0, 0, 540, 960, Lit), 540 * 960 / 2);
        EXPECT_GT(Count(*p, kDistance, White), 100);
        EXPECT_GT(Count(*p, kSpeed, White), 100);
    }
    EXPECT_GT(run.Differences(steer, 0, 100, 540, 960), 540 * 860 / 10);  // the tunnel moves

    // The pause screen: its title and two buttons over the stopped game, which stays still.
    EXPECT_GT(Count(pause, kTitle, White), 1000);
    EXPECT_GT(Count(pause, kButtons[0], Orange), Area(kButtons[0]) / 2);
    EXPECT_GT(Count(pause, kButtons[1], Orange), Area(kButtons[1]) / 2);
    EXPECT_EQ(Count(pause, kButtons[2], Orange), 0);
    EXPECT_EQ(pause.Differences(still, 0, 0, 540, 960), 0);
}

// Keyboard only: Enter starts the run from the menu's default button, the vehicle is left to crash,
// and Enter on the game-over screen's default button starts the next run. Half the frame rate keeps
// the long run quick; the game's fixed steps do not depend on it.
TEST_F(DesktopGameTest, ACrashAndARestartWithTheKeyboard) {
    dir.Write("keys.txt",
              "2.5  press  Return\n"
              "20   press  Return\n");
    const std::string shots = Screenshot(19.5f, "over.png") + Screenshot(23, "again.png");
    ASSERT_EQ(Run("--consent not-required --seed 3 --fps 30 --window 540x960 --seconds 23.2 --script " + File("keys.txt").string() + shots), 0)
        << log;
    EXPECT_EQ(log.find("[error]"), std::string::npos) << log;
    const Picture over(File("over.png")), again(File("again.png"));
    ASSERT_TRUE(over.loaded() && again.loaded()) << log;

    // Game over: the screen's title and its two buttons; the HUD has gone with the crash.
    EXPECT_GT(Count(over, kTitle, White), 1000);
    EXPECT_GT(Count(over, kButtons[0], Orange), Area(kButtons[0]) / 2);
    EXPECT_GT(Count(over, kButtons[1], Orange), Area(kButtons[1]) / 2);
    EXPECT_EQ(Count(over, kDistance, White), 0);
    // The next run: the screen has gone and the HUD is back.
    EXPECT_LT(Count(again, kTitle, White), 100);
    EXPECT_GT(Count(again, kDistance, White), 100);
    EXPECT_GT(Count(again, kSpeed, White), 100);
}

}  // namespace
