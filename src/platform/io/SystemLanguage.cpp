/*
 * Maps languages to names and locale strings to languages through two constant tables.
 * SystemLanguageFromLocale cuts the language code off the front, settles Chinese by territory or
 * script, then searches kLanguages and after it kAliases. No state changes between calls, so they
 * need no lock or order.
 */
#include "platform/io/SystemLanguage.h"

#include <array>
#include <string>

namespace Engine {
namespace {

struct LanguageInfo {
    SystemLanguage language;
    std::string_view name;
    std::string_view isoCode;  // ISO 639-1; empty when the language has none of its own
};

// Codes must be lower case, because the lookup compares them with a lowered code. Those that
// aren't empty are distinct, so the order of rows doesn't affect the result.
constexpr std::array kLanguages{
    LanguageInfo{SystemLanguage::Afrikaans, "Afrikaans", "af"},
    LanguageInfo{SystemLanguage::Arabic, "Arabic", "ar"},
    LanguageInfo{SystemLanguage::Basque, "Basque", "eu"},
    LanguageInfo{SystemLanguage::Belarusian, "Belarusian", "be"},
    LanguageInfo{SystemLanguage::Bulgarian, "Bulgarian", "bg"},
    LanguageInfo{SystemLanguage::Catalan, "Catalan", "ca"},
    LanguageInfo{SystemLanguage::Chinese, "Chinese", ""},
    LanguageInfo{SystemLanguage::ChineseSimplified, "ChineseSimplified", "zh"},
    LanguageInfo{SystemLanguage::ChineseTraditional, "ChineseTraditional", ""},
    LanguageInfo{SystemLanguage::Czech, "Czech", "cs"},
    LanguageInfo{SystemLanguage::Danish, "Danish", "da"},
    LanguageInfo{SystemLanguage::Dutch, "Dutch", "nl"},
    LanguageInfo{SystemLanguage::English, "English", "en"},
    LanguageInfo{SystemLanguage::Estonian, "Estonian", "et"},
    LanguageInfo{SystemLanguage::Faroese, "Faroese", "fo"},
    LanguageInfo{SystemLanguage::Finnish, "Finnish", "fi"},
    LanguageInfo{SystemLanguage::French, "French", "fr"},
    LanguageInfo{SystemLanguage::German, "German", "de"},
    LanguageInfo{SystemLanguage::Greek, "Greek", "el"},
    LanguageInfo{SystemLanguage::Hebrew, "Hebrew", "he"},
    LanguageInfo{SystemLanguage::Hindi, "Hindi", "hi"},
    LanguageInfo{SystemLanguage::Hungarian, "Hungarian", "hu"},
    LanguageInfo{SystemLanguage::Icelandic, "Icelandic", "is"},
    LanguageInfo{SystemLanguage::Indonesian, "Indonesian", "id"},
    LanguageInfo{SystemLanguage::Italian, "Italian", "it"},
    LanguageInfo{SystemLanguage::Japanese, "Japanese", "ja"},
    LanguageInfo{SystemLanguage::Korean, "Korean", "ko"},
    LanguageInfo{SystemLanguage::Latvian, "Latvian", "lv"},
    LanguageInfo{SystemLanguage::Lithuanian, "Lithuanian", "lt"},
    LanguageInfo{SystemLanguage::Norwegian, "Norwegian", "no"},
    LanguageInfo{SystemLanguage::Polish, "Polish", "pl"},
    LanguageInfo{SystemLanguage::Portuguese, "Portuguese", "pt"},
    LanguageInfo{SystemLanguage::Romanian, "Romanian", "ro"},
    LanguageInfo{SystemLanguage::Russian, "Russian", "ru"},
    LanguageInfo{SystemLanguage::SerboCroatian, "SerboCroatian", "sh"},
    LanguageInfo{SystemLanguage::Slovak, "Slovak", "sk"},
    LanguageInfo{SystemLanguage::Slovenian, "Slovenian", "sl"},
    LanguageInfo{SystemLanguage::Spanish, "Spanish", "es"},
    LanguageInfo{SystemLanguage::Swedish, "Swedish", "sv"},
    LanguageInfo{SystemLanguage::Thai, "Thai", "th"},
    LanguageInfo{SystemLanguage::Turkish, "Turkish", "tr"},
    LanguageInfo{SystemLanguage::Ukrainian, "Ukrainian", "uk"},
    LanguageInfo{SystemLanguage::Vietnamese, "Vietnamese", "vi"},
    LanguageInfo{SystemLanguage::Unknown, "Unknown", ""},
};

// Codes that share a language with one above.
struct Alias {
    std::string_view isoCode;
    SystemLanguage language;
};

// Searched only after kLanguages has no match. Several codes may lead to one language, which the
// single code in a LanguageInfo can't express.
constexpr std::array kAliases{
    Alias{"iw", SystemLanguage::Hebrew},    Alias{"in", SystemLanguage::Indonesian},
    Alias{"nb", SystemLanguage::Norwegian}, Alias{"nn", SystemLanguage::Norwegian},
    Alias{"sr", SystemLanguage::SerboCroatian}, Alias{"hr", SystemLanguage::SerboCroatian},
    Alias{"bs", SystemLanguage::SerboCroatian},
};

// Changes ASCII letters only and ignores the C locale, so "ID" becomes "id" even under Turkish
// rules for the letter I.
std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

}  // namespace

// The returned view points at a string literal, so it stays valid for the whole run.
std::string_view SystemLanguageName(SystemLanguage language) {
    for (const auto& info : kLanguages)
        if (info.language == language) return info.name;
    // Reached only for a value that has no row in the table.
    return "Unknown";
}

SystemLanguage SystemLanguageFromLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier]; also accept BCP 47's '-'.
    const size_t languageEnd = locale.find_first_of("_-.@");
    // Without a separator languageEnd is npos and the whole text is the code: "de" gives "de", and
    // "pt_BR.UTF-8" gives "pt".
    const std::string code = Lower(locale.substr(0, languageEnd));
    // An empty locale, or one that starts with a separator such as "_US", has no language code.
    if (code.empty()) return SystemLanguage::Unknown;

    // Decided ahead of the table, because the code alone can't tell the two scripts apart.
    if (code == "zh") {
        // substr throws when its start lies past the end, so npos is turned into the size, which
        // gives an empty rest.
        const std::string rest = Lower(locale.substr(languageEnd == std::string_view::npos ? locale.size() : languageEnd));
        // The rest keeps its separator, so a territory counts only directly after the language:
        // "zh_TW.UTF-8" leaves "_tw.utf-8". The script "hant" may stand anywhere, as in
        // "zh-Hant-HK".
        const bool traditional = rest.starts_with("_tw") || rest.starts_with("-tw") || rest.starts_with("_hk") ||
                                 rest.starts_with("-hk") || rest.starts_with("_mo") || rest.starts_with("-mo") ||
                                 rest.find("hant") != std::string::npos;
        // Plain "zh" and territories not listed above, such as "zh_CN", answer simplified.
        return traditional ? SystemLanguage::ChineseTraditional : SystemLanguage::ChineseSimplified;
    }
    for (const auto& info : kLanguages)
        if (!info.isoCode.empty() && info.isoCode == code) return info.language;
    // For example "nb_NO" gives "nb", which has no row in kLanguages and is found here as
    // Norwegian.
    for (const auto& alias : kAliases)
        if (alias.isoCode == code) return alias.language;
    // The "C" and "POSIX" locales end here, as their lowered names match no code.
    return SystemLanguage::Unknown;
}

}  // namespace Engine
