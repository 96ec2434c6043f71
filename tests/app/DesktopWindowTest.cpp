#include "GameWindow.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using AppTests::Picture;
using AppTests::White;

// The test scene's background and fog: (0.04, 0.05, 0.12).
bool Background(const unsigned char* p) { return std::abs(p[0] - 10) + std::abs(p[1] - 13) + std::abs(p[2] - 31) < 12; }

// The front end's test scene: the tube, texts and buttons must be on the screenshots, and a scripted
// click must reach the button.
class DesktopWindowTest : public AppTests::GameWindowTest {};

TEST_F(DesktopWindowTest, DrawsTheTubeAndTheUiAndAScriptedClickStopsTheTube) {
    dir.Write("script.txt", "1.2 click Canvas/Play   # stops the tube\n");
    const std::string shots = Screenshot(0.5f, "a.png") + Screenshot(1, "b.png") + Screenshot(2, "c.png") + Screenshot(2.5f, "d.png");
    ASSERT_EQ(Run("--demo --window 540x960 --seconds 2.6 --script " + File("script.txt").string() + shots), 0) << log;
    EXPECT_EQ(log.find("[error]"), std::string::npos) << log;

    const Picture a(File("a.png")), b(File("b.png")), c(File("c.png")), d(File("d.png"));
    ASSERT_TRUE(a.loaded() && b.loaded() && c.loaded() && d.loaded()) << log;
    ASSERT_EQ(a.width(), 540);
    ASSERT_EQ(a.height(), 960);

    // The tube's walls fill the sides of the view; only its far end fades into the background.
    const int side = 60 * 400;
    EXPECT_LT(a.Count(0, 300, 60, 700, Background), side / 10);
    // The far walls near the middle fade into the fog, darker than the near walls at the sides.
    EXPECT_LT(a.MeanBrightness(230, 270, 280, 300), a.MeanBrightness(0, 300, 60, 700) * 0.6);
    // Both wall colours show: blue rings and pink rings.
    EXPECT_GT(a.Count(0, 0, 540, 960, [](const unsigned char* p) { return p[2] > p[0] + 40; }), 10000);
    EXPECT_GT(a.Count(0, 0, 540, 960, [](const unsigned char* p) { return p[0] > p[2] + 40; }), 10000);

    // The title (white, centred near the top) and the button's label are drawn; above the title is none.
    EXPECT_GT(a.Count(30, 45, 510, 115, White), 800);
    EXPECT_EQ(a.Count(30, 0, 510, 30, White), 0);
    const int stopLabel = a.Count(150, 715, 390, 785, White);
    EXPECT_GT(stopLabel, 300);

    // While the tube scrolls the walls move; after the click it stands and the label reads "Go".
    EXPECT_GT(a.Differences(b, 0, 300, 50, 700), 500);
    EXPECT_EQ(c.Differences(d, 0, 300, 50, 700), 0);
    const int goLabel = c.Count(150, 715, 390, 785, White);
    EXPECT_GT(goLabel, 150);
    EXPECT_LT(goLabel, stopLabel * 3 / 4);
}

TEST_F(DesktopWindowTest, FramesPrintsTheCostOfAFrame) {
    ASSERT_EQ(Run("--demo --frames 30"), 0) << log;
    EXPECT_NE(log.find("frames: 30 rendered"), std::string::npos) << log;
    EXPECT_NE(log.find("ms per frame"), std::string::npos) << log;
}

TEST_F(DesktopWindowTest, AScriptThatCannotBeReadStopsTheGame) {
    EXPECT_NE(Run("--demo --script " + File("missing.txt").string()), 0);
    EXPECT_NE(log.find("cannot be read"), std::string::npos) << log;
}

}  // namespace
