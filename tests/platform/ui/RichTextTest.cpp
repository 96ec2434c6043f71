/*
 * Checks how marked-up text is parsed into runs, each with its text, an optional colour and the
 * index of its link or -1. Link ids sit in a list of their own, in the order the links open, and
 * lookups by character or by run lead back into that list. Parsing does not fail on bad markup:
 * what is not a known, well-formed tag stays in the text.
 */
#include "platform/ui/RichText.h"

#include <gtest/gtest.h>

using Engine::Color;
using Engine::RichText;

namespace {

std::vector<std::string> Texts(const RichText& rich) {
    std::vector<std::string> out;
    for (const auto& run : rich.runs()) out.push_back(run.text);
    return out;
}

TEST(RichTextTest, SplitsLinksAndColoursIntoRuns) {
    // Inside the quotes, angle brackets belong to the link id and do not end the tag. An id
    // without quotes works too.
    const RichText rich = RichText::Parse(
        "Read our <link=\"https://a.test/terms?x=1&y=<2>\"><color=#E54C5D>Términos</color></link> and "
        "<link=privacy><color=#00FF0080>Privacy</color></link>.");
    EXPECT_EQ(Texts(rich), (std::vector<std::string>{"Read our ", "Términos", " and ", "Privacy", "."}));
    EXPECT_EQ(rich.linkIds(), (std::vector<std::string>{"https://a.test/terms?x=1&y=<2>", "privacy"}));
    EXPECT_EQ(rich.PlainText(), "Read our Términos and Privacy.");

    const auto& runs = rich.runs();
    EXPECT_EQ(runs[0].link, -1);
    EXPECT_FALSE(runs[0].color.has_value());
    EXPECT_EQ(runs[1].link, 0);
    // Two hex digits a channel: E5 is 229, 4C is 76 and 5D is 93. Without a fourth pair the alpha
    // is 1.
    EXPECT_EQ(runs[1].color, (Color{229 / 255.0f, 76 / 255.0f, 93 / 255.0f, 1}));
    EXPECT_EQ(runs[3].link, 1);
    EXPECT_EQ(runs[3].color, (Color{0, 1, 0, 128 / 255.0f}));
    // Characters are code points: "Términos" is 8 characters in 9 bytes.
    EXPECT_EQ(runs[1].firstCharacter, 9);
    EXPECT_EQ(runs[1].characterCount, 8);
    // 9 + 8 = 17; counted in bytes it would be 18.
    EXPECT_EQ(runs[2].firstCharacter, 17);
}

TEST(RichTextTest, FindsTheLinkUnderACharacterOrARun) {
    const RichText rich = RichText::Parse("ab<link=x>cd</link>e");
    // The link covers characters 2 and 3, which are run 1 of three. Indexes outside the text or
    // the runs give -1 like unlinked ones, so callers need no range check.
    const int expected[] = {-1, -1, 0, 0, -1};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(rich.FindLinkAtCharacter(i), expected[i]) << i;
    EXPECT_EQ(rich.FindLinkAtCharacter(5), -1);
    EXPECT_EQ(rich.FindLinkAtCharacter(-1), -1);
    EXPECT_EQ(rich.FindLinkAtRun(1), 0);
    EXPECT_EQ(rich.FindLinkAtRun(2), -1);
    EXPECT_EQ(rich.FindLinkAtRun(3), -1);
    EXPECT_EQ(rich.FindLinkAtRun(-1), -1);
}

TEST(RichTextTest, MalformedMarkUpStaysText) {
    struct Case {
        const char* markup;
        const char* plain;
        size_t links;
    };
    // An unknown tag stays along with its closing tag, but a closing tag of a known kind is
    // dropped even with nothing to close. A link left open still counts and runs to the end. Tags
    // for bold, italic, size and material vanish from the plain text.
    const Case cases[] = {
        {"1 < 2 and 3 > 2", "1 < 2 and 3 > 2", 0},
        {"<unknown>tag</unknown>", "<unknown>tag</unknown>", 0},
        {"<color=red>named</color>", "<color=red>named", 0},  // only hex colours; the stray close goes
        {"<color=#12345>short</color>", "<color=#12345>short", 0},
        {"<link=\"never closed>text", "<link=\"never closed>text", 0},
        {"open <link=a>to the end", "open to the end", 1},
        {"</link></color>stray closes", "stray closes", 0},
        {"<b>bold</b> <i>it</i> <size=40>big</size> <material=x>m</material>", "bold it big m", 0},
        {"<", "<", 0},
        {"", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.markup);
        const RichText rich = RichText::Parse(c.markup);
        EXPECT_EQ(rich.PlainText(), c.plain);
        EXPECT_EQ(rich.linkIds().size(), c.links);
    }
}

TEST(RichTextTest, NestedColoursAndANewLinkClosingTheLast) {
    // Closing a colour brings back the one around it, so the second "r" is red again and "n" has
    // none. Links do not nest: opening b ends a, although no closing tag was seen.
    const RichText rich = RichText::Parse("<color=#FF0000>r<color=#0000FF>b</color>r</color>n<link=a>x<link=b>y");
    EXPECT_EQ(Texts(rich), (std::vector<std::string>{"r", "b", "r", "n", "x", "y"}));
    EXPECT_EQ(rich.runs()[1].color, (Color{0, 0, 1, 1}));
    EXPECT_EQ(rich.runs()[2].color, (Color{1, 0, 0, 1}));
    EXPECT_FALSE(rich.runs()[3].color.has_value());
    EXPECT_EQ(rich.runs()[4].link, 0);
    EXPECT_EQ(rich.runs()[5].link, 1);
}

}  // namespace
