/*
 * Checks the shipped language tables as data, without starting the game. The tables are read
 * straight from the repository and compared with each other and with the keys found by searching
 * the source code, so a key used in code but absent from a table fails here. Further checks cover
 * the placeholders, the reading direction, the script of the Arabic texts and the spacing of
 * French punctuation.
 */
#include "platform/io/Json.h"
#include "platform/localization/LanguageManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>

namespace {

// The assets directory's parent, from which both the tables and the source code are reached.
const std::filesystem::path kRepository = std::filesystem::path(VORLANE_ASSETS_DIR).parent_path();

std::string ReadFile(const std::filesystem::path& file) {
    // Binary mode keeps the bytes exactly as stored, without newline conversion on platforms that
    // do it. A file that cannot be opened gives an empty string.
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

using Table = std::map<std::string, std::string>;

// The shipped table of a language, read straight from the file; empty when it is not a JSON object
// of texts.
Table ShippedTable(const std::string& code) {
    const auto json = Engine::Json::Parse(ReadFile(kRepository / "assets/localization" / (code + ".json")));
    Table table;
    if (!json || !json->is_object()) return table;
    for (const auto& [key, value] : json->items())
        if (value.is_string()) table[key] = value.get<std::string>();
    return table;
}

// Code points of well-formed UTF-8 (the JSON reader already refused anything else).
std::u32string CodePoints(const std::string& utf8) {
    std::u32string out;
    for (size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // The lead byte tells the length, and the mask keeps its payload bits. For "é", bytes C3
        // A9, the length is 2 and C3 & 1F is 3; the loop then makes (3 << 6) | 29 hex, which is
        // E9.
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; k < length; ++k) cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        out.push_back(cp);
        i += length;
    }
    return out;
}

// Collects the distinct numbered placeholders, so "{0} of {1}" gives {0} and {1}. Being a set, it
// ignores order and repetition, which a translation may change freely.
std::set<std::string> Placeholders(const std::string& text) {
    static const std::regex placeholder(R"(\{\d+\})");
    std::set<std::string> found;
    for (std::sregex_iterator it(text.begin(), text.end(), placeholder), end; it != end; ++it) found.insert(it->str());
    return found;
}

// Every key the game's code asks the tables for: texts fetched by key, keys configured on section
// breaks, labels and the gift's reminder, and any literal section message key.
std::set<std::string> KeysUsedInTheCode() {
    // The first group takes a quoted literal passed to GetTextValue or assigned to one of the
    // three key names, so localizedKey = "back" gives back. The second takes a quoted section_
    // name wherever it stands. A key that reaches the call through a variable is not seen at that
    // call.
    static const std::regex uses(
        R"re((?:GetTextValue\(\s*|(?:localizedKey|message_key|MessageKey)\s*=\s*)"([^"]+)")re"
        R"re(|"(section_[a-z0-9_]+)")re");
    std::set<std::string> keys;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kRepository / "src")) {
        const auto extension = entry.path().extension();
        if (extension != ".h" && extension != ".cpp") continue;
        const std::string source = ReadFile(entry.path());
        // Each form the pattern accepts contains one of these four strings, so a file skipped here
        // could not have matched. A new form in the pattern needs its string here too.
        const bool mayUseKeys = source.find("GetTextValue") != std::string::npos ||
                                source.find("Key") != std::string::npos || source.find("_key") != std::string::npos ||
                                source.find("\"section_") != std::string::npos;
        if (!mayUseKeys) continue;  // the pattern is slow on long files
        // A match fills exactly one of the two groups, so the key is taken from whichever one took
        // part.
        for (std::sregex_iterator it(source.begin(), source.end(), uses), end; it != end; ++it)
            keys.insert((*it)[1].matched ? (*it)[1].str() : (*it)[2].str());
    }
    // Added through its constant, because the pattern looks only for literals in particular
    // places.
    keys.insert(std::string(Engine::LanguageManager::ORIENTATION_KEY));
    return keys;
}

class LocalizationTablesTest : public ::testing::Test {
protected:
    // Loaded anew for each test, since the test framework builds a new fixture object every time.
    const std::map<std::string, Table> tables{{"ar", ShippedTable("ar")}, {"en", ShippedTable("en")},
                                              {"fr", ShippedTable("fr")}};
};

}  // namespace

TEST_F(LocalizationTablesTest, EverySupportedLanguageShipsAValidTable) {
    // Pins the list of languages, because the fixture names its three tables by hand and would not
    // pick up a fourth.
    ASSERT_EQ(Engine::LanguageManager::SupportedCultures(), (std::vector<std::string>{"ar", "en", "fr"}));
    for (const std::string& code : Engine::LanguageManager::SupportedCultures()) {
        SCOPED_TRACE(code);
        // Parsed again rather than taken from the fixture: ShippedTable leaves out values that are
        // not texts, and those must fail here.
        const auto json = Engine::Json::Parse(ReadFile(kRepository / "assets/localization" / (code + ".json")));
        ASSERT_TRUE(json) << "UTF-8 JSON";
        ASSERT_TRUE(json->is_object());
        for (const auto& [key, value] : json->items()) {
            EXPECT_TRUE(value.is_string() && !value.get<std::string>().empty()) << key;
        }
    }
}

TEST_F(LocalizationTablesTest, EveryKeyTheGameUsesIsInEveryTable) {
    const std::set<std::string> used = KeysUsedInTheCode();
    // Three keys known to be in use prove that the search works; if it found nothing, the loop
    // below would pass without checking anything.
    for (const char* known : {"new_best_score_popup", "endlevel", "notification_message"})
        ASSERT_TRUE(used.contains(known)) << "the search of the code missed " << known;
    for (const auto& [code, table] : tables)
        for (const std::string& key : used) EXPECT_TRUE(table.contains(key)) << code << " lacks " << key;
}

TEST_F(LocalizationTablesTest, AllLanguagesHaveTheSameKeysAndPlaceholders) {
    const Table& english = tables.at("en");
    for (const auto& [code, table] : tables) {
        // Equal sizes, together with each English key being present, mean the key sets are the
        // same, so extra keys are caught as well.
        ASSERT_EQ(table.size(), english.size()) << code;
        for (const auto& [key, text] : english) {
            ASSERT_TRUE(table.contains(key)) << code << " lacks " << key;
            EXPECT_EQ(Placeholders(table.at(key)), Placeholders(text)) << code << " " << key;
        }
    }
}

TEST_F(LocalizationTablesTest, DirectionAndScriptOfEachLanguage) {
    EXPECT_EQ(tables.at("ar").at("orintation"), "RTL");
    EXPECT_EQ(tables.at("en").at("orintation"), "LTR");
    EXPECT_EQ(tables.at("fr").at("orintation"), "LTR");

    // These two entries are exempt from the Arabic check: the direction is a fixed marker, and the
    // title stays in Latin letters.
    const std::set<std::string> latinInEveryLanguage{"orintation", "game_title"};
    for (const auto& [key, text] : tables.at("ar")) {
        if (latinInEveryLanguage.contains(key)) continue;
        // A text needs at least one code point from the Arabic block and no letter from A to Z in
        // either case. Digits, spaces and the braces of a placeholder count for neither, so a text
        // with {0} in it passes.
        bool arabic = false, latin = false;
        for (char32_t cp : CodePoints(text)) {
            arabic |= cp >= 0x0600 && cp <= 0x06FF;
            latin |= (cp >= U'A' && cp <= U'Z') || (cp >= U'a' && cp <= U'z');
            // Letters are stored unjoined: the renderer shapes them.
            EXPECT_FALSE(cp >= 0xFB50 && cp <= 0xFEFF) << key << " holds a presentation form";
        }
        EXPECT_TRUE(arabic && !latin) << key << " is not in Arabic script: " << text;
    }
    // French puts a no-break space before "!" and "?", so that a line never starts with one.
    for (const auto& [key, text] : tables.at("fr")) {
        // Compared by code point, because the no-break space takes two bytes in UTF-8 but is a
        // single element here.
        const std::u32string cps = CodePoints(text);
        for (size_t i = 0; i < cps.size(); ++i) {
            if (cps[i] == U'!' || cps[i] == U'?') {
                // The check of i comes first, so a mark at the very start of a text fails instead
                // of reading before the string.
                EXPECT_TRUE(i > 0 && cps[i - 1] == 0x00A0) << key;
            }
        }
    }
}
