#include "app/TextPreparation.h"

#include <gtest/gtest.h>

using Desktop::TextPreparation;

namespace {

TEST(TextPreparationTest, RichTextTagsAreDroppedAndOtherBracketsKept) {
    const std::pair<const char*, const char*> cases[] = {
        {"plain", "plain"},
        {"<b>Bold</b> and <i>it</i>", "Bold and it"},
        {"<color=#ff0000>red</color>", "red"},
        {"<size=40>big</size>", "big"},
        {"Read the <link=\"terms\">terms</link>.", "Read the terms."},
        {"1 < 2 and 3 > 2", "1 < 2 and 3 > 2"},
        {"<bold>not a tag</bold>", "<bold>not a tag</bold>"},
        {"unclosed <b", "unclosed <b"},
        {"", ""},
    };
    std::string out = "stale";
    for (const auto& [in, expected] : cases) {
        TextPreparation::StripRichText(in, out);
        EXPECT_EQ(out, expected) << in;
    }
}

TEST(TextPreparationTest, ArabicIsToldFromOtherScripts) {
    EXPECT_TRUE(TextPreparation::IsArabic("مرحبا"));
    EXPECT_TRUE(TextPreparation::IsArabic("Level ١٢ المستوى"));
    EXPECT_TRUE(TextPreparation::IsArabic("\xEF\xBB\xBC"));  // a presentation form (U+FEFC)
    EXPECT_FALSE(TextPreparation::IsArabic("Distance 12.5m"));
    EXPECT_FALSE(TextPreparation::IsArabic("Événement"));
    EXPECT_FALSE(TextPreparation::IsArabic("שלום"));  // Hebrew is not shaped as Arabic
    EXPECT_FALSE(TextPreparation::IsArabic("\xD8"));  // a cut-off sequence
}

}  // namespace
