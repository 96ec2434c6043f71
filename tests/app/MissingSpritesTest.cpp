#include "app/MissingSprites.h"

#include "platform/io/LogCapture.h"
#include "platform/ui/Sprite.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

// A sprite that came without pixels is drawn as a checkerboard of magenta and black, and each name is
// reported once however many frames draw it.
TEST(MissingSprites, ACheckerboardStandsInAndEachNameIsLoggedOnce) {
    Engine::LogCapture log;
    Desktop::MissingSprites missing;
    const Engine::Sprite coin("Coin"), gem("Gem");
    for (int frame = 0; frame < 3; ++frame)
        for (const Engine::Sprite* sprite : {&coin, &gem, &coin}) {
            const auto& standIn = missing.StandIn(*sprite);
            ASSERT_TRUE(standIn && standIn->hasPixels());
        }
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 2);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "\"Coin\""));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "\"Gem\""));

    const auto& px = missing.StandIn(coin)->pixels();
    std::set<std::tuple<int, int, int, int>> colours;
    for (size_t i = 0; i + 3 < px.size(); i += 4) colours.insert({px[i], px[i + 1], px[i + 2], px[i + 3]});
    EXPECT_EQ(colours, (std::set<std::tuple<int, int, int, int>>{{255, 0, 255, 255}, {0, 0, 0, 255}}));
}
