/*
 * Checks the parsers for single command-line values: window size, screenshot, consent and
 * language. Each returns an optional that stays empty when the text is not accepted as a whole.
 */
#include "app/LaunchOptions.h"

#include <gtest/gtest.h>

using Desktop::LaunchOptions;

namespace {

// Either case of the x separates the numbers. Well-formed sizes are refused too when a side is too
// small (63) or too large (20000).
TEST(LaunchOptionsTest, WindowSizes) {
    EXPECT_EQ(LaunchOptions::ParseWindowSize("540x960"), (std::pair{540, 960}));
    EXPECT_EQ(LaunchOptions::ParseWindowSize("1920X1080"), (std::pair{1920, 1080}));
    for (const char* bad : {"", "540", "540x", "x960", "540x960x2", "-540x960", "540 x 960", "63x960", "540x20000", "axb"})
        EXPECT_FALSE(LaunchOptions::ParseWindowSize(bad)) << bad;
}

TEST(LaunchOptionsTest, Screenshots) {
    const auto shot = LaunchOptions::ParseScreenshot("2.5:out/menu.png");
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->time, 2.5f);
    EXPECT_EQ(shot->file, "out/menu.png");
    // The file is everything after the first colon.
    EXPECT_EQ(LaunchOptions::ParseScreenshot("0:a:b.png")->file, "a:b.png");
    // NaN needs a refusal of its own kind: it compares false with everything, so a plain "less
    // than zero" check would let it through.
    for (const char* bad : {"", "menu.png", ":menu.png", "2.5:", "-1:menu.png", "two:menu.png", "nan:menu.png"})
        EXPECT_FALSE(LaunchOptions::ParseScreenshot(bad)) << bad;
}

TEST(LaunchOptionsTest, Consent) {
    EXPECT_EQ(LaunchOptions::ParseConsent("required"), std::optional<bool>(true));
    // Compared with an explicit optional, because one that holds false still tests as true;
    // "not-required" and a refused word must stay distinct.
    EXPECT_EQ(LaunchOptions::ParseConsent("not-required"), std::optional<bool>(false));
    for (const char* bad : {"", "Required", "not_required", "no", "required "})
        EXPECT_EQ(LaunchOptions::ParseConsent(bad), std::nullopt) << bad;
}

TEST(LaunchOptionsTest, TheGamesLanguagesAsTheDevicesLanguage) {
    EXPECT_EQ(LaunchOptions::ParseLanguage("ar"), Engine::SystemLanguage::Arabic);
    EXPECT_EQ(LaunchOptions::ParseLanguage("en"), Engine::SystemLanguage::English);
    EXPECT_EQ(LaunchOptions::ParseLanguage("fr"), Engine::SystemLanguage::French);
    for (const char* other : {"", "de", "FR", "fr_FR", "en "}) EXPECT_EQ(LaunchOptions::ParseLanguage(other), std::nullopt) << other;
}

}  // namespace
