/*
 * Checks the SDL picture decoder through the engine's ImageDecoder interface, which forwards to
 * whichever decoder is registered. Load turns the bytes of a PNG, BMP, JPEG or GIF into an RGBA
 * sprite within a side limit; Draw renders an SVG document to fit a given size. A refusal is a
 * null sprite together with a logged error, and the tests match the wording of that error to tell
 * which check refused. The registration is shared by the whole test program, so the test that
 * clears it has to put it back.
 */
#include "app/SdlImageDecoder.h"

#include "platform/crypto/Base64.h"
#include "platform/io/LogCapture.h"
#include "platform/ui/ImageDecoder.h"
#include "support/TestPictures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The longest side Load may accept in these tests; 2048 passes and 2049 is refused.
constexpr int kMaxSide = 2048;

class SdlImageDecoderTest : public ::testing::Test {
protected:
    // Installs before each test, so none depends on the order in which they run or on what another
    // left registered.
    void SetUp() override { Desktop::SdlImageDecoder::Install(); }
};

// A 2:1 document: a red bar across a clear one.
constexpr const char* kBar = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 200 100">
  <rect x="0" y="30" width="200" height="40" fill="#ff0000"/></svg>)";
// A valid document, used where the size or the absent decoder must be the only cause of a refusal.
constexpr const char* kDisc = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10">
  <circle cx="5" cy="5" r="4" fill="#00ff00"/></svg>)";

// Shared ownership matters here: the sprite holds on to its document, and a test compares the two
// pointers.
std::shared_ptr<const std::string> Document(const char* text) { return std::make_shared<const std::string>(text); }

int Alpha(const Engine::Sprite& sprite, int x, int y) {
    // Pixels are rows of four bytes from the top, alpha last. In a picture 40 wide, pixel (20, 1)
    // has its alpha at (1 * 40 + 20) * 4 + 3 = 243.
    return sprite.pixels()[(static_cast<size_t>(y) * sprite.width() + x) * 4 + 3];
}

}  // namespace

TEST_F(SdlImageDecoderTest, APngKeepsEveryPixelAndItsAlpha) {
    const std::vector<uint8_t> pixels = TestPictures::Pattern(3, 2);
    const auto sprite = Engine::ImageDecoder::Load("pattern", TestPictures::Png(3, 2, pixels), kMaxSide);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->width(), 3);
    EXPECT_EQ(sprite->height(), 2);
    // PNG is lossless, so the bytes must match exactly; alpha must not be multiplied into the
    // colours on the way.
    EXPECT_EQ(sprite->pixels(), pixels);
    EXPECT_EQ(sprite->name(), "pattern");
}

TEST_F(SdlImageDecoderTest, BmpAndJpegArriveAsOpaqueRgba) {
    const std::vector<uint8_t> orange(8 * 8 * 3, 0);
    std::vector<uint8_t> rgb = orange;
    // Three bytes per pixel and no alpha, so the 255 checked below has to come from the decoder.
    for (size_t i = 0; i < rgb.size(); i += 3) rgb[i] = 240, rgb[i + 1] = 130, rgb[i + 2] = 20;
    struct Case {
        const char* format;
        std::string bytes;
        int tolerance;  // JPEG is lossy
    };
    const Case cases[] = {{"bmp", TestPictures::Bmp(8, 8, rgb), 0}, {"jpeg", TestPictures::Jpeg(8, 8, rgb), 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        const auto sprite = Engine::ImageDecoder::Load(c.format, c.bytes, kMaxSide);
        ASSERT_NE(sprite, nullptr);
        ASSERT_EQ(sprite->width(), 8);
        ASSERT_EQ(sprite->height(), 8);
        const std::vector<uint8_t>& px = sprite->pixels();
        // The input is one flat colour, so the order of rows is not tested here, only the order of
        // channels: swapped red and blue would miss by 220, far beyond either tolerance.
        for (size_t i = 0; i < px.size(); i += 4) {
            EXPECT_LE(std::abs(px[i] - 240), c.tolerance);
            EXPECT_LE(std::abs(px[i + 1] - 130), c.tolerance);
            EXPECT_LE(std::abs(px[i + 2] - 20), c.tolerance);
            EXPECT_EQ(px[i + 3], 255);
        }
    }
}

TEST_F(SdlImageDecoderTest, AGifKeepsItsTransparency) {
    // 1 x 1, two colours, the only pixel the transparent one.
    const std::string gif("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00\x21\xf9\x04\x01\x00\x00\x00\x00"
                          "\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00\x3b", 43);
    const auto sprite = Engine::ImageDecoder::Load("gif", gif, kMaxSide);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->width(), 1);
    EXPECT_EQ(sprite->height(), 1);
    // Only alpha is checked, as the colour behind a fully transparent pixel has no meaning.
    EXPECT_EQ(sprite->pixels()[3], 0);
}

// Whatever a server sends, the answer is a picture or a logged error, never a crash or a huge allocation.
TEST_F(SdlImageDecoderTest, HostilePicturesAreRefusedWithAReason) {
    // A sound picture to spoil. The scrambled case keeps its first 41 bytes, which cover the 8
    // byte signature and the 25 byte IHDR chunk, so the header still reads well and the failure
    // comes from the data after it.
    const std::string png = TestPictures::Png(4, 4);
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    };
    // The reasons show how far each input gets: no bytes, an unknown format, an unreadable header,
    // a size over the limit, or data that fails to decode. A claimed 3000 x 3000 has a valid
    // header and is stopped by the 2048 limit. The last picture is complete and correct, so its
    // width of 2049 is the only ground for refusal.
    const Case cases[] = {
        {"nothing", "", "no picture"},
        {"text", "<html><body>Not found</body></html>", "not a PNG"},
        {"a signature and nothing else", "\x89PNG\r\n\x1a\n", "header"},
        {"a truncated PNG", png.substr(0, png.size() / 2), "cannot be decoded"},
        {"a PNG with its data scrambled", png.substr(0, 41) + std::string(png.size() - 41, '\x5a'), "cannot be decoded"},
        {"a PNG claiming 100000 x 100000", TestPictures::PngClaiming(100000, 100000), "header"},
        {"a PNG claiming 2^31 - 1 pixels wide", TestPictures::PngClaiming(0x7fffffff, 1), "header"},
        {"a PNG claiming 3000 x 3000", TestPictures::PngClaiming(3000, 3000), "over the limit"},
        {"a GIF claiming 65535 x 65535", TestPictures::GifClaiming(65535, 65535), "over the limit"},
        {"a GIF of 1 x 1 whose frame claims 65535 x 65535",
         std::string("GIF89a\x01\x00\x01\x00\x00\x00\x00\x2c\x00\x00\x00\x00\xff\xff\xff\xff\x00\x02\x02\x44\x01\x00\x3b", 29),
         "cannot be decoded"},
        {"a GIF the old decoder freed a wild pointer on", *Engine::Base64::Decode("R0lGODlhAQCcASMAgCwAAAAABAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQELS0tLS0tLS0tODdhLS0tLS0tLS0tLS0tLS0tLS0tLS0tLS0tLS0tAAIAAQAAAgEAQQEAAA=="), "cannot be decoded"},
        {"a GIF without a frame", std::string("GIF89a\x01\x00\x01\x00\x00\x00\x00\x21\xf9\x04\x01\x00\x00\x00\x00\x3b", 22),
         "cannot be decoded"},
        {"a real picture one pixel too wide", TestPictures::Png(kMaxSide + 1, 1), "over the limit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new capture for each case, so that the count of one error is not carried over from the
        // case before.
        Engine::LogCapture log;
        EXPECT_EQ(Engine::ImageDecoder::Load("promo", c.bytes, kMaxSide), nullptr);
        // Exactly one error per refusal. Stopping here on a mismatch also keeps Lines()[0] below
        // from reading an empty list.
        ASSERT_EQ(log.Count(Engine::LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Picture \"promo\""));
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, c.reason)) << log.Lines()[0].message;
    }
}

// A vector document is drawn to fit the size asked for, in its own shape, sharp at each size: its
// covered and clear parts where the document puts them, and the document kept for the next drawing.
TEST_F(SdlImageDecoderTest, AnSvgIsDrawnToFitEachSizeAskedFor) {
    const auto document = Document(kBar);
    struct Case { int width, height, expectWidth, expectHeight; };
    // The tighter side sets the scale and the 2:1 shape stays. 40 x 40 is bound by its width and
    // gives 40 x 20; 1000 x 100 is bound by its height and gives 200 x 100; 600 x 300 fits
    // exactly.
    for (const Case c : {Case{40, 40, 40, 20}, Case{600, 300, 600, 300}, Case{1000, 100, 200, 100}}) {
        SCOPED_TRACE(c.width);
        const auto sprite = Engine::ImageDecoder::Draw("bar", document, c.width, c.height);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->width(), c.expectWidth);
        EXPECT_EQ(sprite->height(), c.expectHeight);
        // Compares pointers, not text: the sprite must share the document it was given, so that it
        // can be drawn again at another size.
        EXPECT_EQ(sprite->vectorDocument(), document);
        const int w = sprite->width(), h = sprite->height();
        // The bar covers 30 to 70 percent of the height. At 40 x 20 that is rows 6 to 14, so row
        // 10 is covered while rows 1 and 18 are clear.
        EXPECT_EQ(Alpha(*sprite, w / 2, h / 2), 255);
        EXPECT_EQ(Alpha(*sprite, w / 2, 1), 0);
        EXPECT_EQ(Alpha(*sprite, w / 2, h - 2), 0);
        const uint8_t* middle = &sprite->pixels()[(static_cast<size_t>(h / 2) * w + w / 2) * 4];
        EXPECT_EQ(middle[0], 255);
        EXPECT_EQ(middle[1], 0);
    }
}

TEST_F(SdlImageDecoderTest, ABrokenSvgOrSizeIsRefusedWithAReason) {
    struct Case { const char* name; const char* document; int width, height; const char* error; };
    // Three kinds of refusal: the text is no SVG or has no usable size, it has a size but leaves
    // nothing visible, or the size asked for is out of range. A width of 0 is refused even beside
    // a good viewBox, and 100000 x 100000 gets the same message as a side of 0.
    const Case cases[] = {
        {"not svg", "just some text", 32, 32, "not an SVG document"},
        {"cut short", "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0", 32, 32, "declares no size"},
        {"no box", "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect width=\"5\" height=\"5\"/></svg>", 32, 32,
         "declares no size"},
        {"flat box", "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 0 10\"><rect width=\"5\" height=\"5\"/></svg>", 32,
         32, "declares no size"},
        {"zero width", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"0\" viewBox=\"0 0 10 10\"><rect width=\"5\" height=\"5\"/></svg>",
         32, 32, "declares no size"},
        {"broken path", "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\"><path d=\"M 1 1 L", 32, 32,
         "draws nothing"},
        {"empty", "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\"></svg>", 32, 32, "draws nothing"},
        {"no size", kDisc, 0, 32, "no size to draw at"},
        {"huge", kDisc, 100000, 100000, "no size to draw at"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::LogCapture log;
        EXPECT_EQ(Engine::ImageDecoder::Draw(c.name, Document(c.document), c.width, c.height), nullptr);
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, c.error)) << log.Lines().size();
    }
}

TEST(ImageDecoder, WithoutADecoderAPictureIsALoggedErrorAndNoSprite) {
    // Takes away the decoder for the whole program. The inputs below are valid, so null can only
    // come from its absence.
    Engine::ImageDecoder::Register(nullptr);
    Engine::LogCapture log;
    // EXPECT rather than ASSERT matters in this test: an early return would skip the Install at
    // the end and leave later tests without a decoder.
    EXPECT_EQ(Engine::ImageDecoder::Load("promo", TestPictures::Png(2, 2), 64), nullptr);
    EXPECT_EQ(Engine::ImageDecoder::Draw("icon", std::make_shared<const std::string>(kDisc), 16, 16), nullptr);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 2);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "\"icon\": no picture decoder"));
    Desktop::SdlImageDecoder::Install();  // the suite's own, for the scene's icons
}
