/*
 * Checks how VectorSprites turns an SVG file into a named sprite of a requested size, and what it
 * hands back when the file can't be used. Each test writes its documents into a temporary assets
 * directory, asks for a sprite by name, file and size, and compares the sprite and the captured
 * log with what the file held.
 */
#include "platform/ui/VectorSprites.h"

#include "platform/io/LogCapture.h"
#include "platform/io/Paths.h"
#include "platform/io/TempDir.h"

#include <gtest/gtest.h>

using Engine::LogLevel;
using Engine::Sprite;
using Engine::VectorSprites;

namespace {

constexpr const char* kRing = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 40 40">
  <circle cx="20" cy="20" r="15" fill="none" stroke="#ffffff" stroke-width="6"/></svg>)";

class VectorSpritesTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Paths::SetAssetsDirectory(assets.Path()); }
    // The path is replaced here because the directory object is a member and is destroyed only
    // after TearDown.
    void TearDown() override { Engine::Paths::SetAssetsDirectory({}); }

    EngineTests::TempDir assets;
};

// Compares pixels alone, so the name "x" doesn't have to match the sprite under test.
bool IsPlaceholder(const Sprite& sprite) { return sprite.pixels() == Sprite::Placeholder("x")->pixels(); }

}  // namespace

TEST_F(VectorSpritesTest, ADocumentIsDrawnOnceAtItsSizeAndShared) {
    assets.Write("icons/ring.svg", kRing);
    Engine::LogCapture log;
    const auto ring = VectorSprites::Get("TestRing", "icons/ring.svg", 48, 48);
    ASSERT_TRUE(ring && ring->hasPixels() && ring->vectorDocument());
    EXPECT_EQ(ring->name(), "TestRing");
    EXPECT_EQ(ring->width(), 48);
    EXPECT_EQ(ring->height(), 48);
    EXPECT_EQ(*ring->vectorDocument(), kRing);
    // The same name, file and size must give back the same object, not an equal second drawing.
    EXPECT_EQ(VectorSprites::Get("TestRing", "icons/ring.svg", 48, 48), ring);
    EXPECT_TRUE(log.Lines().empty());
}

// A missing or broken document is a logged error that names the sprite and the file, and the loud
// checkerboard; it is not kept, so the art is drawn once it is there.
TEST_F(VectorSpritesTest, AMissingOrBrokenDocumentIsALoggedErrorAndTheCheckerboard) {
    struct Case { const char* name; const char* contents; const char* reason; };
    for (const Case c : {Case{"TestMissing", nullptr, "not found"}, Case{"TestBroken", "<svg><path d=", "declares no size"},
                         Case{"TestText", "coin", "not an SVG document"}}) {
        SCOPED_TRACE(c.name);
        const std::string file = std::string("icons/") + c.name + ".svg";
        // Null contents stand for the missing file: nothing is written, and Get has to cope with
        // the absent path.
        if (c.contents) assets.Write(file, c.contents);
        Engine::LogCapture log;
        const auto sprite = VectorSprites::Get(c.name, file, 32, 32);
        ASSERT_TRUE(sprite && sprite->hasPixels());
        EXPECT_TRUE(IsPlaceholder(*sprite));
        EXPECT_EQ(sprite->name(), c.name);
        EXPECT_EQ(sprite->vectorDocument(), nullptr);
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.reason));
        EXPECT_TRUE(log.Contains(LogLevel::Error, std::string("\"") + c.name + "\" has no picture from \"" + file + "\""));

        // The second request repeats the name, file and size of the failed one, so a kept
        // checkerboard would come back here.
        assets.Write(file, kRing);
        const auto mended = VectorSprites::Get(c.name, file, 32, 32);
        ASSERT_TRUE(mended && mended->vectorDocument());
        EXPECT_FALSE(IsPlaceholder(*mended));
    }
}
