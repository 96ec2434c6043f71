/*
 * Covers the data behind drawn UI objects: sprites made from raw pixels, the fill amount of an
 * image, and what a copied object keeps of its Image and Text. Sprites are held by shared pointer,
 * so a copy refers to the same one.
 */
#include "platform/ui/Image.h"

#include "platform/core/World.h"
#include "platform/io/LogCapture.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

TEST(SpriteTest, PixelsMustMatchTheSize) {
    LogCapture log;
    // Four bytes a pixel, so 2 x 1 pixels need exactly 8 bytes. Index 5 below is the second byte
    // of the second pixel: 1 * 4 + 1.
    const auto picture = Sprite::FromPixels("promo", 2, 1, {255, 0, 0, 255, 0, 255, 0, 255});
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->hasPixels());
    EXPECT_EQ(picture->width(), 2);
    EXPECT_EQ(picture->pixels()[5], 255);

    // 2 x 2 pixels would need 16 bytes, not 3. An empty picture is refused as well, although its 0
    // bytes do match its size. Both refusals return null and log one error.
    EXPECT_EQ(Sprite::FromPixels("short", 2, 2, {1, 2, 3}), nullptr);
    EXPECT_EQ(Sprite::FromPixels("empty", 0, 0, {}), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_FALSE(Sprite("coin").hasPixels());
}

TEST(ImageTest, FillAmountStaysWithinZeroAndOne) {
    World world;
    auto* bar = GameObject::Create("BarFill")->AddComponent<Image>();
    EXPECT_EQ(bar->fillAmount(), 1.0f);
    bar->SetFillAmount(0.25f);
    EXPECT_EQ(bar->fillAmount(), 0.25f);
    bar->SetFillAmount(-2);
    EXPECT_EQ(bar->fillAmount(), 0.0f);
    bar->SetFillAmount(7);
    EXPECT_EQ(bar->fillAmount(), 1.0f);
}

TEST(GraphicTest, CopiesShareTheSpriteAndKeepEveryTextSetting) {
    World world;
    GameObject* coin = GameObject::Create("Coin");
    auto* image = coin->AddComponent<Image>();
    image->sprite = std::make_shared<Sprite>("coin");
    image->color = {1, 1, 0, 0.5f};
    auto* text = coin->AddComponent<Text>();
    text->text = "12.2m";
    text->font = "DejaVuSans-Bold";
    text->fontSize = 64;
    text->alignment = TextAnchor::MiddleRight;
    text->fontStyle = FontStyle::Bold;
    text->richText = false;

    GameObject* copy = Instantiate(coin);
    const auto* copiedImage = copy->GetComponent<Image>();
    // Comparing shared pointers compares addresses, so an equal but separate sprite would fail
    // here.
    EXPECT_EQ(copiedImage->sprite, image->sprite);
    EXPECT_EQ(copiedImage->color, image->color);
    const auto* copiedText = copy->GetComponent<Text>();
    EXPECT_EQ(copiedText->text, "12.2m");
    EXPECT_EQ(copiedText->font, "DejaVuSans-Bold");
    EXPECT_EQ(copiedText->fontSize, 64);
    EXPECT_EQ(copiedText->alignment, TextAnchor::MiddleRight);
    EXPECT_EQ(copiedText->fontStyle, FontStyle::Bold);
    EXPECT_FALSE(copiedText->richText);
}

}  // namespace
