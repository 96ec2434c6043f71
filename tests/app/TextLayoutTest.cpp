#include "app/TextLayout.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Desktop::TextLayout;

namespace {

class TextLayoutTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(layout.ready()) << "SDL_ttf or DejaVu Sans is missing"; }

    Engine::Text& TextOf(const std::string& content, Engine::TextAnchor alignment = Engine::TextAnchor::UpperLeft) {
        text->text = content;
        text->alignment = alignment;
        return *text;
    }
    TextLayout::Block Set(const std::string& content, int wrap,
                          Engine::TextAnchor alignment = Engine::TextAnchor::UpperLeft) {
        TextLayout::Block block;
        EXPECT_TRUE(layout.Set(TextOf(content, alignment), kSize, wrap, block)) << content;
        return block;
    }
    int WidthOf(const std::string& content) { return content.empty() ? 0 : Set(content, 0).width; }
    static std::vector<std::string> Lines(const TextLayout::Block& block) {
        std::vector<std::string> lines;
        for (const auto& line : block.lines) lines.push_back(block.plain.substr(line.begin, line.end - line.begin));
        return lines;
    }

    static constexpr int kSize = 32;
    Engine::World world;
    Engine::Text* text = Engine::GameObject::Create("Label")->AddComponent<Engine::Text>();
    TextLayout layout;
};

TEST_F(TextLayoutTest, LinesBreakAtSpacesAndAfterSlashesToFitTheWrap) {
    struct Case {
        std::string text;
        std::string widest;  // the wrap is this line's width
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"share the tunnel", "share the tunnel", {"share the tunnel"}},
        {"share the tunnel with friends", "share the tunnel", {"share the tunnel", "with friends"}},
        {"Do not sell/share/target my data", "Do not sell/share/", {"Do not sell/share/", "target my data"}},
        {"one\ntwo three", "two three", {"one", "two three"}},
        // A word wider than the wrap keeps a line of its own and sticks out.
        {"a Donaudampfschifffahrtsgesellschaft b", "a b", {"a", "Donaudampfschifffahrtsgesellschaft", "b"}},
        // A no-break space holds its words together.
        {"Niveau termin\u00e9\u00a0!", "Niveau termin\u00e9", {"Niveau", "termin\u00e9\u00a0!"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const TextLayout::Block block = Set(c.text, WidthOf(c.widest));
        EXPECT_EQ(Lines(block), c.lines);
        for (size_t i = 0; i < block.lines.size() && i < c.lines.size(); ++i)
            EXPECT_EQ(block.lines[i].width, WidthOf(c.lines[i])) << c.lines[i];
    }
    EXPECT_GT(Set("a Donaudampfschifffahrtsgesellschaft b", WidthOf("a b")).width, WidthOf("a b"));
    EXPECT_EQ(Lines(Set("share the tunnel with friends", 0)), std::vector<std::string>{"share the tunnel with friends"});
}

TEST_F(TextLayoutTest, TheDrawnPictureHasTheBlocksSize) {
    for (const char* content : {"Go!", "share the tunnel with all of your friends", "\u0627\u0644\u0645\u0633\u062a\u0648\u0649 1"}) {
        SCOPED_TRACE(content);
        const TextLayout::Block block = Set(content, 200, Engine::TextAnchor::MiddleCenter);
        SDL_Surface* surface = layout.Render(block);
        ASSERT_NE(surface, nullptr);
        EXPECT_EQ(surface->w, block.width);
        EXPECT_EQ(surface->h, block.height);
        EXPECT_EQ(surface->format->format, SDL_PIXELFORMAT_ARGB8888);
        SDL_FreeSurface(surface);
    }
    TextLayout::Block none;
    EXPECT_FALSE(layout.Set(TextOf("<b></b>"), kSize, 0, none)) << "only mark-up: nothing to draw";
}

TEST_F(TextLayoutTest, FindsTheCharacterUnderAPoint) {
    const std::string first = "Read the", second = "terms now";
    const int wrap = WidthOf(second) + 1;
    const float row = static_cast<float>(Set("x", 0).lineSkip);
    // The middle of character `i` of `line`.
    auto middle = [&](const std::string& line, size_t i) {
        return static_cast<float>(WidthOf(line.substr(0, i)) + WidthOf(line.substr(0, i + 1))) / 2;
    };
    for (const auto alignment : {Engine::TextAnchor::UpperLeft, Engine::TextAnchor::UpperCenter, Engine::TextAnchor::UpperRight}) {
        SCOPED_TRACE(static_cast<int>(alignment));
        const TextLayout::Block block = Set(first + " " + second, wrap, alignment);
        ASSERT_EQ(block.lines.size(), 2u);
        const int column = static_cast<int>(alignment) % 3;
        auto shiftOf = [&](size_t line) {
            return static_cast<float>((block.width - block.lines[line].width) * column / 2);
        };
        const float shift = shiftOf(0), shift2 = shiftOf(1);
        EXPECT_EQ(layout.CharacterAt(block, {shift + middle(first, 0), row / 2}), 0);
        EXPECT_EQ(layout.CharacterAt(block, {shift + middle(first, 5), row / 2}), 5);  // "t" of "the"
        EXPECT_EQ(layout.CharacterAt(block, {shift2 + middle(second, 0), row * 1.5f}), 9) << "the second line starts after the space";
        EXPECT_EQ(layout.CharacterAt(block, {shift2 + middle(second, 8), row * 1.5f}), 17);
        // Beside the characters.
        EXPECT_EQ(layout.CharacterAt(block, {shift - 2, row / 2}), -1);
        EXPECT_EQ(layout.CharacterAt(block, {shift + static_cast<float>(block.lines[0].width) + 2, row / 2}), -1);
        EXPECT_EQ(layout.CharacterAt(block, {1, -1}), -1);
        EXPECT_EQ(layout.CharacterAt(block, {1, static_cast<float>(block.height) + 1}), -1);
    }
}

TEST_F(TextLayoutTest, ARightToLeftLineStartsAtItsRightEnd) {
    const std::string word = "\u0627\u0644\u0639\u0628";  // four letters
    const TextLayout::Block block = Set(word, 0);
    ASSERT_TRUE(block.rightToLeft);
    const float y = static_cast<float>(block.height) / 2;
    EXPECT_EQ(layout.CharacterAt(block, {static_cast<float>(block.width) - 2, y}), 0);
    EXPECT_EQ(layout.CharacterAt(block, {2, y}), 3);
}

}  // namespace
