#include "app/TextPreparation.h"

#include <gtest/gtest.h>

using Desktop::TextPreparation;

namespace {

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
