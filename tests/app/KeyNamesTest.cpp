/*
 * Checks the translation between key names and KeyCode values in both directions. Parse accepts
 * several spellings of one key, while Name gives a single one that Parse must read back to the
 * same key.
 */
#include "app/KeyNames.h"

#include <gtest/gtest.h>

using Desktop::KeyNames;
using Engine::KeyCode;

namespace {

// Several names may lead to one key, as Return, Enter and Keypad Enter do. Lower case works
// ("esc", "d", "f1"), and so does Left Shift without its space.
TEST(KeyNamesTest, ReadsSdlsAndScriptsSpellings) {
    const std::pair<const char*, KeyCode> cases[] = {
        {"Left", KeyCode::LeftArrow},     {"Right", KeyCode::RightArrow},  {"Up", KeyCode::UpArrow},
        {"Down", KeyCode::DownArrow},     {"Return", KeyCode::Return},     {"Enter", KeyCode::Return},
        {"Keypad Enter", KeyCode::Return}, {"Escape", KeyCode::Escape},    {"esc", KeyCode::Escape},
        {"Space", KeyCode::Space},        {"A", KeyCode::A},               {"d", KeyCode::D},
        {"R", KeyCode::R},                {"0", KeyCode::Alpha0},          {"9", KeyCode::Alpha9},
        {"F11", KeyCode::F11},            {"f1", KeyCode::F1},             {"Left Shift", KeyCode::LeftShift},
        {"LeftShift", KeyCode::LeftShift}, {"Right Ctrl", KeyCode::RightControl}, {"Backspace", KeyCode::Backspace},
    };
    for (const auto& [name, key] : cases) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(KeyNames::Parse(name).has_value());
        EXPECT_EQ(*KeyNames::Parse(name), key);
    }
}

// A name must match as a whole: "AA" is not read as A, nor "10" as 1.
TEST(KeyNamesTest, UnknownNamesAreRefused) {
    for (const char* name : {"", " ", "Keypad 5", "F13", "AA", "Left Alt", "10"}) EXPECT_FALSE(KeyNames::Parse(name)) << name;
}

TEST(KeyNamesTest, EveryKeyHasANameThatReadsBack) {
    // Walks the enum by number, so it relies on values without gaps between None and Count. A key
    // added there without a name, or with one that Parse does not know, fails here.
    for (int k = static_cast<int>(KeyCode::None) + 1; k < static_cast<int>(KeyCode::Count); ++k) {
        const auto key = static_cast<KeyCode>(k);
        const std::string_view name = KeyNames::Name(key);
        ASSERT_FALSE(name.empty()) << k;
        EXPECT_EQ(KeyNames::Parse(name), key) << name;
    }
    EXPECT_TRUE(KeyNames::Name(KeyCode::None).empty());
}

}  // namespace
