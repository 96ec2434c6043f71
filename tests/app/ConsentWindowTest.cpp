#include "GameWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>

namespace {

using AppTests::Count;
using AppTests::Picture;
using AppTests::Region;
using AppTests::White;

// The links' mark-up colour (#E54C5D) and its anti-aliased edges on the white panel; the body's ink.
bool LinkColoured(const unsigned char* p) { return p[0] > 180 && p[0] - p[1] > 70 && p[0] - p[2] > 60; }
bool Ink(const unsigned char* p) { return p[0] < 90 && p[1] < 90 && p[2] < 100; }
bool Green(const unsigned char* p) { return p[1] > p[0] + 60 && p[1] > p[2] + 40; }
bool Grey(const unsigned char* p) {
    return p[0] > 120 && p[0] < 200 && std::abs(p[0] - p[1]) < 15 && std::abs(p[1] - p[2]) < 20;
}

// Where the custom consent screen's parts are in a 540 x 960 window.
constexpr Region kDescription{60, 275, 480, 515};
constexpr Region kSwitch{60, 583, 150, 627};
constexpr Region kSwitchLeft{60, 583, 105, 627}, kSwitchRight{105, 583, 150, 627};

// A player in California opens the custom consent screen from the privacy menu and turns the
// do-not-sell switch on.
class ConsentWindowTest : public AppTests::GameWindowTest {
protected:
    ConsentWindowTest() : GameWindowTest("US", "California") {}
};

TEST_F(ConsentWindowTest, TheLinksAreInTheirColourAndTheSwitchShowsItsState) {
    dir.Write("open.txt",
              "1.5 click Canvas/MainMenu/Panel/PrivacyButton\n"
              "3.0 click Canvas/PrivacyMenu/Panel/PrivacySettingsButton\n"
              "5.0 click Canvas/CustomGdpr/Panel/DoNotSellSwitch\n");
    const std::string shots = Screenshot(4.5f, "off.png") + Screenshot(6, "on.png");
    ASSERT_EQ(Run("--consent not-required --window 540x960 --seconds 6.1 --script " + File("open.txt").string() + shots), 0) << log;
    EXPECT_EQ(log.find("[error]"), std::string::npos) << log;
    const Picture off(File("off.png")), on(File("on.png"));
    ASSERT_TRUE(off.loaded() && on.loaded()) << log;

    // The sentence in the body's ink, its two links at its end in the mark-up's colour.
    EXPECT_GT(Count(off, kDescription, Ink), 1500);
    EXPECT_GT(Count(off, kDescription, LinkColoured), 400);
    int inkTop = INT_MAX, inkBottom = 0, linkTop = INT_MAX;
    for (int y = kDescription.y0; y < kDescription.y1; ++y)
        for (int x = kDescription.x0; x < kDescription.x1; ++x) {
            if (Ink(off.At(x, y))) inkTop = std::min(inkTop, y), inkBottom = std::max(inkBottom, y);
            if (LinkColoured(off.At(x, y))) linkTop = std::min(linkTop, y);
        }
    EXPECT_GT(linkTop, inkTop + (inkBottom - inkTop) / 3) << "the links close the sentence, not open it";

    // Off: a grey track with the white knob at its left end. On: green, the knob at the right end.
    EXPECT_GT(Count(off, kSwitch, Grey), kSwitch.Area() / 4);
    EXPECT_EQ(Count(off, kSwitch, Green), 0);
    EXPECT_GT(Count(off, kSwitchLeft, White), 3 * Count(off, kSwitchRight, White) + 100);
    EXPECT_GT(Count(on, kSwitch, Green), kSwitch.Area() / 4);
    EXPECT_LT(Count(on, kSwitch, Grey), kSwitch.Area() / 20);
    EXPECT_GT(Count(on, kSwitchRight, White), 3 * Count(on, kSwitchLeft, White) + 100);
}

}  // namespace
