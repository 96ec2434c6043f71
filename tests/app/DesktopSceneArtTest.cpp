#include "GameWindow.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using AppTests::Count;
using AppTests::Picture;
using AppTests::Region;

// Where things are in a 540 x 960 window: the craft rides low in the middle of the view; outside the
// tube the sky fills the upper part of the view above the tube, under the HUD's top row; the main
// menu's panel leaves a strip of the idle tunnel under its side buttons.
constexpr Region kCraft{190, 700, 350, 800};
constexpr Region kSky{0, 130, 540, 420};
constexpr Region kSkyTop{0, 130, 540, 180};
constexpr Region kSkyLow{0, 370, 540, 420};
constexpr Region kUnderTheMenu{0, 880, 540, 960};

double Mean(const Picture& p, const Region& r, int channel) {
    double sum = 0;
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x) sum += p.At(x, y)[channel];
    return sum / r.Area();
}

bool Hull(const unsigned char* p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; }
bool Trim(const unsigned char* p) { return p[0] + p[1] + p[2] < 150; }
bool Glow(const unsigned char* p) { return p[2] > 200 && p[1] > 170 && p[0] < 140; }
bool NearBlack(const unsigned char* p) { return p[0] + p[1] + p[2] < 40; }
bool Star(const unsigned char* p) { return p[0] > 120 && p[1] > 120 && p[2] > 120; }

// The scene as a player sees it: the main menu over a tunnel that shows, the craft in a run, and the
// sky around the tube in the first level's outside section, with the autopilot steering.
class DesktopSceneArtTest : public AppTests::GameWindowTest {};

TEST_F(DesktopSceneArtTest, TheCraftAndTheSkyShow) {
    dir.Write("play.txt", "2.5  click  Canvas/MainMenu/Panel/LevelMode/PlayButton\n");
    const std::string shots = Screenshot(2, "menu.png") + Screenshot(6, "run.png") + Screenshot(38, "outside.png");
    ASSERT_EQ(Run("--consent not-required --seed 7 --fps 30 --window 540x960 --autopilot 1 --seconds 38.2 --script " +
                  File("play.txt").string() + shots),
              0)
        << log;
    EXPECT_EQ(log.find("[error] Shader"), std::string::npos) << log;
    const Picture menu(File("menu.png")), run(File("run.png")), outside(File("outside.png"));
    ASSERT_TRUE(menu.loaded() && run.loaded() && outside.loaded()) << log;

    // The idle tunnel shows through the menu's shade.
    EXPECT_GT(menu.MeanBrightness(kUnderTheMenu.x0, kUnderTheMenu.y0, kUnderTheMenu.x1, kUnderTheMenu.y1), 75);

    // The craft: a white hull, dark wings and fins round it, glowing engines and strips.
    EXPECT_GT(Count(run, kCraft, Hull), 150);
    EXPECT_GT(Count(run, kCraft, Trim), 500);
    EXPECT_GT(Count(run, kCraft, Glow), 200);

    // Outside the tube: a sky and no void, darker overhead than at the horizon, with stars in it.
    EXPECT_LT(Count(outside, kSky, NearBlack), kSky.Area() / 20);
    double change = 0;
    for (int channel = 0; channel < 3; ++channel)
        change = std::max(change, std::abs(Mean(outside, kSkyLow, channel) - Mean(outside, kSkyTop, channel)));
    EXPECT_GT(change, 20) << "a gradient, not one colour";
    EXPECT_GT(Count(outside, kSky, Star), 25);
}

}  // namespace
