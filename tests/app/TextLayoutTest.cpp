/*
 * Measures TextLayout against itself: the width expected of a line or a piece is the width the
 * same layout gives that string set alone and unwrapped, so no font metrics are written down here.
 * The tests fill one shared Text component, let the layout turn it into a Block of plain text,
 * lines and sizes, and then read the block, draw it or ask which character lies under a point.
 * Drawing and hit-testing take just the block, so the Text may be refilled to measure something
 * else in between. The checks cover line breaks, mark-up, colours, alignment and right-to-left
 * text.
 */
#include "app/TextLayout.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

using Desktop::TextLayout;

namespace {

// Holds the world, one label and the layout. The helpers overwrite the label's content and
// alignment on each call, but leave its colour and its richText flag as the test set them.
class TextLayoutTest : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test's body, so no test measures with a
    // layout that has no font.
    void SetUp() override { ASSERT_TRUE(layout.ready()) << "SDL_ttf or DejaVu Sans is missing"; }

    // Returns the shared label, not a copy: a reference kept from an earlier call shows the later
    // content.
    Engine::Text& TextOf(const std::string& content, Engine::TextAnchor alignment = Engine::TextAnchor::UpperLeft) {
        text->text = content;
        text->alignment = alignment;
        return *text;
    }
    // A wrap of 0 means no limit on the line width. A failed Set is reported with the content but
    // does not stop the test, and the block is still returned.
    TextLayout::Block Set(const std::string& content, int wrap,
                          Engine::TextAnchor alignment = Engine::TextAnchor::UpperLeft) {
        TextLayout::Block block;
        EXPECT_TRUE(layout.Set(TextOf(content, alignment), kSize, wrap, block)) << content;
        return block;
    }
    // The empty string is answered here, because setting a text with nothing to draw fails and
    // would trip the expectation in Set. Measuring also resets the shared label to UpperLeft.
    int WidthOf(const std::string& content) { return content.empty() ? 0 : Set(content, 0).width; }
    // begin and end are byte offsets into the block's plain text, end exclusive, and the space at
    // a break belongs to neither line. "share the tunnel with friends" broken after "tunnel" gives
    // 0 to 16 and 17 to 29.
    static std::vector<std::string> Lines(const TextLayout::Block& block) {
        std::vector<std::string> lines;
        for (const auto& line : block.lines) lines.push_back(block.plain.substr(line.begin, line.end - line.begin));
        return lines;
    }

    // The colour and coverage of a pixel of a drawn block.
    struct Pixel {
        int r, g, b, a;
    };
    // Expects 32-bit ARGB pixels and a point inside the surface; nothing is checked. The pitch
    // counts bytes, so the row is added to a byte pointer before the cast, and x then counts whole
    // pixels.
    static Pixel At(const SDL_Surface* surface, int x, int y) {
        const uint32_t p = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch)[x];
        return {static_cast<int>((p >> 16) & 255), static_cast<int>((p >> 8) & 255), static_cast<int>(p & 255),
                static_cast<int>(p >> 24)};
    }
    // Scales the colour from 0..1 to 0..255 with rounding, 0.13 becoming 33, and allows one level
    // of difference for blending. Alpha is left out, since the caller compares coverage
    // separately.
    static bool Near(const Pixel& p, const Engine::Color& c) {
        return std::abs(p.r - static_cast<int>(c.r * 255 + 0.5f)) <= 1 && std::abs(p.g - static_cast<int>(c.g * 255 + 0.5f)) <= 1 &&
               std::abs(p.b - static_cast<int>(c.b * 255 + 0.5f)) <= 1;
    }

    // Shared by measured strings and tested blocks alike; widths taken at different sizes could
    // not be compared.
    static constexpr int kSize = 32;
    Engine::World world;
    // Members are initialised in the order they are declared, so the world exists before the label
    // is created.
    Engine::Text* text = Engine::GameObject::Create("Label")->AddComponent<Engine::Text>();
    TextLayout layout;
};

// The wrap is exactly as wide as the widest line expected, so these cases also prove that a line
// as wide as the wrap still fits.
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
        // Bounded by both sizes: a wrong number of lines has been reported just above and must not
        // lead to a read past the end.
        for (size_t i = 0; i < block.lines.size() && i < c.lines.size(); ++i)
            EXPECT_EQ(block.lines[i].width, WidthOf(c.lines[i])) << c.lines[i];
    }
    // The wrap does not cap the block's width: a word that cannot be broken widens the whole
    // block.
    EXPECT_GT(Set("a Donaudampfschifffahrtsgesellschaft b", WidthOf("a b")).width, WidthOf("a b"));
    EXPECT_EQ(Lines(Set("share the tunnel with friends", 0)), std::vector<std::string>{"share the tunnel with friends"});
}

TEST_F(TextLayoutTest, TheDrawnPictureHasTheBlocksSize) {
    for (const char* content : {"Go!", "share the tunnel with all of your friends", "\u0627\u0644\u0645\u0633\u062a\u0648\u0649 1"}) {
        SCOPED_TRACE(content);
        const TextLayout::Block block = Set(content, 200, Engine::TextAnchor::MiddleCenter);
        // The surface belongs to the caller, who has to free it.
        SDL_Surface* surface = layout.Render(block);
        ASSERT_NE(surface, nullptr);
        EXPECT_EQ(surface->w, block.width);
        EXPECT_EQ(surface->h, block.height);
        // The pixel reader above unpacks its channels by this format, so a change here breaks the
        // colour test too.
        EXPECT_EQ(surface->format->format, SDL_PIXELFORMAT_ARGB8888);
        SDL_FreeSurface(surface);
    }
    TextLayout::Block none;
    EXPECT_FALSE(layout.Set(TextOf("<b></b>"), kSize, 0, none)) << "only mark-up: nothing to draw";
}

// What is set is the mark-up's plain text as RichText reads it, so that the character a click lands
// on is the one a link handler counts.
TEST_F(TextLayoutTest, SetsTheMarkUpsPlainTextAsRichTextReadsIt) {
    // Each row pairs mark-up with its plain text. Recognised tags vanish, while anything that only
    // resembles a tag keeps its characters, which shifts the index of each character after it.
    const std::pair<const char*, const char*> cases[] = {
        {"plain", "plain"},
        {"<b>Bold</b> and <i>it</i>", "Bold and it"},
        {"<color=#ff0000>red</color>", "red"},
        {"<size=40>big</size>", "big"},
        {"Read the <link=\"terms\">terms</link>.", "Read the terms."},
        {"1 < 2 and 3 > 2", "1 < 2 and 3 > 2"},
        {"<bold>not a tag</bold>", "<bold>not a tag</bold>"},
        {"unclosed <b", "unclosed <b"},
        // Only hex colours are colours: a named one stays text for the layout as for the link handler.
        {"<color=red>named</color> <link=x>link</link>", "<color=red>named link"},
        {"", ""},
    };
    TextLayout::Block block;
    for (const auto& [markup, plain] : cases) {
        // The one block is reused for the whole table, so Prepare has to replace what the previous
        // row left; the last row, an empty string, must leave the plain text empty.
        layout.Prepare(TextOf(markup), kSize, block);
        EXPECT_EQ(block.plain, plain) << markup;
        EXPECT_EQ(block.plain, Engine::RichText::Parse(markup).PlainText()) << markup;
    }
    // With rich text off, even a valid tag is ordinary text and gives no colour.
    text->richText = false;
    layout.Prepare(TextOf("<color=#ff0000>as written</color>"), kSize, block);
    EXPECT_EQ(block.plain, "<color=#ff0000>as written</color>");
    EXPECT_FALSE(block.HasColours());
}

// A link written as the consent screen writes it is drawn in its mark-up's colour, everything else in
// the text's own; the colours do not change how the text is shaped, in either direction.
TEST_F(TextLayoutTest, ColouredPiecesAreDrawnInTheirColourWhereTheirCharactersAre) {
    // The link's colour is #E54C5D written as channels: E5 is 229, 4C is 76 and 5D is 93.
    const Engine::Color ink{0.13f, 0.13f, 0.16f, 1}, link{229 / 255.0f, 76 / 255.0f, 93 / 255.0f, 1};
    const std::string first = "By tapping you accept our", terms = "Terms of Use";
    const std::string arabicLink = "\u0634\u0631\u0648\u0637", arabicRest = " \u0627\u0644\u0627\u0633\u062a\u062e\u062f\u0627\u0645";
    auto linked = [](const std::string& label) { return "<link=\"https://a.test/t\"><color=#E54C5D>" + label + "</color></link>"; };
    struct Case {
        std::string name, markup, plain;
        int wrap;
        Engine::TextAnchor alignment;
        int linkLine;         // the line the link is on
        std::string before;   // that line's characters before the link
        std::string label;
    };
    // In the wrapped cases the wrap leaves one pixel beyond the first sentence, too little for a
    // space and another word, so the link starts the second line.
    const Case cases[] = {
        {"mid-line", "Read our " + linked("Terms") + " today", "Read our Terms today", 0, Engine::TextAnchor::UpperLeft, 0,
         "Read our ", "Terms"},
        // The link wraps onto a shorter second line, centred under the first.
        {"second line, centred", first + " " + linked(terms), first + " " + terms, WidthOf(first) + 1,
         Engine::TextAnchor::UpperCenter, 1, "", terms},
        {"second line, right", first + " " + linked(terms), first + " " + terms, WidthOf(first) + 1,
         Engine::TextAnchor::UpperRight, 1, "", terms},
        // Arabic runs right to left: the link that opens the sentence is drawn at its right end.
        {"Arabic", linked(arabicLink) + arabicRest, arabicLink + arabicRest, 0, Engine::TextAnchor::UpperRight, 0, "", arabicLink},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        text->color = ink;
        const TextLayout::Block block = Set(c.markup, c.wrap, c.alignment);
        ASSERT_TRUE(block.HasColours());
        ASSERT_EQ(block.plain, c.plain);
        ASSERT_GT(block.lines.size(), static_cast<size_t>(c.linkLine));
        SDL_Surface* coloured = layout.Render(block);
        // The same characters without mark-up serve as the model for shape: same size, same
        // coverage, no link colour.
        SDL_Surface* plain = layout.Render(Set(c.plain, c.wrap, c.alignment));
        ASSERT_TRUE(coloured && plain);
        ASSERT_EQ(coloured->w, plain->w);
        ASSERT_EQ(coloured->h, plain->h);

        // Where the link's characters are, measured on their own.
        const TextLayout::Line& line = block.lines[static_cast<size_t>(c.linkLine)];
        // Room left beside the line, which the alignment shares out. In a block 300 wide, a line
        // of 120 leaves 180, so it starts at 0, 90 or 180.
        const int free = block.width - line.width;
        const int offset = c.alignment == Engine::TextAnchor::UpperLeft ? 0 : c.alignment == Engine::TextAnchor::UpperCenter ? free / 2 : free;
        int x0 = offset + WidthOf(c.before), x1 = offset + WidthOf(c.before + c.label);
        // The Arabic link comes first in the string, so it ends at the line's right edge and its
        // span is measured back from there; the characters before it play no part.
        if (block.rightToLeft) {
            ASSERT_EQ(c.name, "Arabic");
            x0 = offset + line.width - WidthOf(c.label);
            x1 = offset + line.width;
        }
        const int top = c.linkLine * block.lineSkip, bottom = top + block.lineSkip;
        int linkPixels = 0, inkPixels = 0, wrong = 0;
        for (int y = 0; y < coloured->h; ++y)
            for (int x = 0; x < coloured->w; ++x) {
                const Pixel p = At(coloured, x, y);
                EXPECT_EQ(p.a, At(plain, x, y).a) << "coverage at " << x << "," << y;
                // Colour is judged where a pixel is at least half covered; fainter edge pixels
                // have had their coverage compared already.
                if (p.a < 128) continue;
                const bool inLink = y >= top && y < bottom && x >= x0 && x < x1;
                const bool right = Near(p, inLink ? link : ink);
                linkPixels += inLink && right;
                inkPixels += !inLink && right;
                wrong += !right;
            }
        EXPECT_EQ(wrong, 0);
        // Without these minimums an empty picture, or one in a single colour, could pass with no
        // wrong pixels.
        EXPECT_GT(linkPixels, 50);
        EXPECT_GT(inkPixels, 50);
        SDL_FreeSurface(coloured);
        SDL_FreeSurface(plain);
    }
}

TEST_F(TextLayoutTest, FindsTheCharacterUnderAPoint) {
    const std::string first = "Read the", second = "terms now";
    // Wide enough for the longer words of the second line, not for both parts together; the
    // assertion on two lines below confirms it.
    const int wrap = WidthOf(second) + 1;
    // Height of one line, so row / 2 is the middle of the first line and row * 1.5 the middle of
    // the second.
    const float row = static_cast<float>(Set("x", 0).lineSkip);
    // The middle of character `i` of `line`.
    auto middle = [&](const std::string& line, size_t i) {
        // Averages the widths of the text before the character and up to its end: with 40 and 52
        // the middle is at 46.
        return static_cast<float>(WidthOf(line.substr(0, i)) + WidthOf(line.substr(0, i + 1))) / 2;
    };
    for (const auto alignment : {Engine::TextAnchor::UpperLeft, Engine::TextAnchor::UpperCenter, Engine::TextAnchor::UpperRight}) {
        SCOPED_TRACE(static_cast<int>(alignment));
        const TextLayout::Block block = Set(first + " " + second, wrap, alignment);
        ASSERT_EQ(block.lines.size(), 2u);
        // The anchors run left, centre, right within each row, so the remainder is 0, 1 or 2 and
        // the shift below becomes none, half or all of the free width.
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
        // A point beside a line gives -1; it is not drawn to the nearest character.
        EXPECT_EQ(layout.CharacterAt(block, {shift + static_cast<float>(block.lines[0].width) + 2, row / 2}), -1);
        EXPECT_EQ(layout.CharacterAt(block, {1, -1}), -1);
        EXPECT_EQ(layout.CharacterAt(block, {1, static_cast<float>(block.height) + 1}), -1);
    }
}

// Indices follow reading order, not screen order, and count characters, not bytes: the four
// letters take eight bytes in UTF-8, yet the last one is 3.
TEST_F(TextLayoutTest, ARightToLeftLineStartsAtItsRightEnd) {
    const std::string word = "\u0627\u0644\u0639\u0628";  // four letters
    const TextLayout::Block block = Set(word, 0);
    ASSERT_TRUE(block.rightToLeft);
    const float y = static_cast<float>(block.height) / 2;
    EXPECT_EQ(layout.CharacterAt(block, {static_cast<float>(block.width) - 2, y}), 0);
    EXPECT_EQ(layout.CharacterAt(block, {2, y}), 3);
}

}  // namespace
