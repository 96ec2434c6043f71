#include "app/SharpSprites.h"

#include "platform/io/LogCapture.h"
#include "platform/ui/ImageDecoder.h"
#include "platform/ui/Sprite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using Desktop::SharpSprites;

namespace {

std::shared_ptr<Engine::Sprite> Drawn(const char* document) {
    return Engine::ImageDecoder::Draw("Icon", std::make_shared<const std::string>(document), 16, 16);
}

constexpr const char* kSquare = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10">
  <rect x="2" y="2" width="6" height="6" fill="#ffffff"/></svg>)";

}  // namespace

TEST(SharpSprites, SidesAreRoundedUpToAStepOfAtMostASixteenth) {
    struct Case { float pixels; int side; };
    for (const Case c : {Case{0.3f, 8}, Case{54, 56}, Case{100, 100}, Case{130.5f, 136}, Case{1000, 1024}, Case{9000, 2048}}) {
        EXPECT_EQ(SharpSprites::Rounded(c.pixels), c.side) << c.pixels;
        EXPECT_GE(SharpSprites::Rounded(c.pixels), std::min(c.pixels, 2048.0f));
    }
}

// The same icon in a small and in a large window is drawn at each window's size, once each; a picture
// that is pixels only is shown as it is.
TEST(SharpSprites, AVectorSpriteIsDrawnAtTheSizeItIsShownAtOnce) {
    const auto icon = Drawn(kSquare);
    ASSERT_TRUE(icon && icon->vectorDocument());
    SharpSprites sharp;
    const auto small = sharp.At(icon, 54, 54);
    const auto large = sharp.At(icon, 216, 216);
    ASSERT_TRUE(small && large);
    EXPECT_EQ(small->width(), 56);
    EXPECT_EQ(large->width(), 216);
    EXPECT_EQ(large->height(), 216);
    EXPECT_EQ(small->name(), "Icon");
    EXPECT_EQ(sharp.At(icon, 53.2f, 54), small);
    EXPECT_EQ(sharp.drawings(), 2u);

    const auto pixels = Engine::Sprite::Placeholder("Photo");
    EXPECT_EQ(sharp.At(pixels, 300, 300), pixels);
    EXPECT_EQ(sharp.drawings(), 2u);
}

// A screen that opens with many icons does not draw them all in one frame: the first drawings stand in
// for the rest, which follow in the next frames.
TEST(SharpSprites, AFrameMakesAFewDrawingsAndTheFirstOnesStandInMeanwhile) {
    std::vector<std::shared_ptr<Engine::Sprite>> icons;
    for (int i = 0; i < 2 * SharpSprites::kDrawingsPerFrame + 1; ++i) icons.push_back(Drawn(kSquare));
    SharpSprites sharp;
    for (int frame = 0; frame < 3; ++frame) {
        int sharpOnes = 0;
        for (const auto& icon : icons) {
            const auto& shown = sharp.At(icon, 100, 100);
            sharpOnes += shown != icon && shown->width() == 100;
            if (shown == icon) {
                EXPECT_EQ(icon->width(), 16) << "the first drawing stands in";
            }
        }
        EXPECT_EQ(sharpOnes, std::min<int>(icons.size(), (frame + 1) * SharpSprites::kDrawingsPerFrame)) << frame;
        sharp.EndFrame();
    }
}

TEST(SharpSprites, DrawingsNoFrameShowsAreLetGo) {
    const auto icon = Drawn(kSquare);
    ASSERT_TRUE(icon);
    SharpSprites sharp;
    std::weak_ptr<Engine::Sprite> old = sharp.At(icon, 40, 40);
    bool letGo = false;
    for (uint64_t frame = 0; frame < SharpSprites::kKeptFrames + 120; ++frame) {
        sharp.At(icon, 80, 80);  // still on screen, in a larger window
        letGo = sharp.EndFrame() || letGo;
    }
    EXPECT_TRUE(letGo);
    EXPECT_TRUE(old.expired());
    EXPECT_EQ(sharp.drawings(), 1u);
    EXPECT_EQ(sharp.At(icon, 80, 80)->width(), 80);
}

// A document that cannot be drawn at the new size is reported once, and the first drawing still shows.
TEST(SharpSprites, ADrawingThatFailsIsLoggedOnceAndTheSpriteShows) {
    const auto icon = Engine::Sprite::FromVector("Broken", std::make_shared<const std::string>("no svg"), 1, 1,
                                                 {255, 255, 255, 255});
    ASSERT_TRUE(icon);
    SharpSprites sharp;
    Engine::LogCapture log;
    for (int frame = 0; frame < 5; ++frame) {
        EXPECT_EQ(sharp.At(icon, 64, 64), icon);
        sharp.EndFrame();
    }
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "\"Broken\""));
}
