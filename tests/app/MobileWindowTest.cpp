#include "GameWindow.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace AppTests;

// Where things are in a 540 x 960 window run as a phone: the steering toggle under the main menu's
// middle side button with its picture at its left end, and the touch hints at rest on the screen's
// halves, a little above the middle.
constexpr Region kToggle{365, 840, 505, 890};
constexpr Region kToggleIcon{360, 845, 400, 885};
constexpr Region kArrows[2] = {{20, 335, 130, 445}, {410, 335, 520, 445}};

// The game as a phone player meets it (--mobile): the steering toggle in the main menu, the touch
// hints of a run in touch mode (drawn arrows, not squares, gone after their time), and a run after
// a press of the toggle, in tilt mode, without them.
class MobileWindowTest : public AppTests::GameWindowTest {};

TEST_F(MobileWindowTest, TheToggleShowsTheModeAndTheTouchHintsAreArrows) {
    dir.Write("touch.txt", "2.5  click  Canvas/MainMenu/Panel/LevelMode/PlayButton\n");
    const std::string touchShots = Screenshot(2, "menu-touch.png") + Screenshot(4.5f, "run-touch.png") +
                                   Screenshot(6.2f, "run-touch-later.png");
    ASSERT_EQ(Run("--mobile --consent not-required --seed 7 --window 540x960 --seconds 6.4 --script " +
                  File("touch.txt").string() + touchShots),
              0)
        << log;
    EXPECT_EQ(log.find("[error] The UI shows the sprite"), std::string::npos) << log;
    const Picture menuTouch(File("menu-touch.png")), runTouch(File("run-touch.png"));
    const Picture later(File("run-touch-later.png"));
    ASSERT_TRUE(menuTouch.loaded() && runTouch.loaded() && later.loaded()) << log;

    EXPECT_GT(Count(menuTouch, kToggle, Orange), kToggle.Area() / 2);
    EXPECT_GT(Count(menuTouch, kToggleIcon, White), 150);
    for (const Region& arrow : kArrows) {
        // A ring and a chevron: plenty of white, yet far from a filled square.
        const int white = Count(runTouch, arrow, White);
        EXPECT_GT(white, 800);
        EXPECT_LT(white, arrow.Area() / 2);
        EXPECT_LT(Count(later, arrow, White), 100) << "the hints puff away";
    }

    dir.Write("tilt.txt",
              "2.0  click  Canvas/MainMenu/ControlsButton\n"
              "2.5  click  Canvas/MainMenu/Panel/LevelMode/PlayButton\n");
    ASSERT_EQ(Run("--mobile --consent not-required --seed 7 --window 540x960 --seconds 4.7 --script " +
                  File("tilt.txt").string() + Screenshot(2.3f, "menu-tilt.png") + Screenshot(4.5f, "run-tilt.png")),
              0)
        << log;
    const Picture menuTilt(File("menu-tilt.png")), runTilt(File("run-tilt.png"));
    ASSERT_TRUE(menuTilt.loaded() && runTilt.loaded()) << log;
    EXPECT_GT(Count(menuTilt, kToggleIcon, White), 150);
    EXPECT_GT(menuTilt.Differences(menuTouch, kToggleIcon.x0, kToggleIcon.y0, kToggleIcon.x1, kToggleIcon.y1), 150)
        << "the toggle shows the other mode";
    for (const Region& arrow : kArrows) EXPECT_LT(Count(runTilt, arrow, White), 100);
}

}  // namespace
