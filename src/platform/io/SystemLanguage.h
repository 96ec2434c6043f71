#pragma once

#include <string_view>

namespace Engine {

// The device's language as a phone engine reports it.
enum class SystemLanguage {
    Afrikaans, Arabic, Basque, Belarusian, Bulgarian, Catalan, Chinese, ChineseSimplified, ChineseTraditional,
    Czech, Danish, Dutch, English, Estonian, Faroese, Finnish, French, German, Greek, Hebrew, Hindi, Hungarian,
    Icelandic, Indonesian, Italian, Japanese, Korean, Latvian, Lithuanian, Norwegian, Polish, Portuguese,
    Romanian, Russian, SerboCroatian, Slovak, Slovenian, Spanish, Swedish, Thai, Turkish, Ukrainian,
    Vietnamese, Unknown,
};

// "English", "French", ...
std::string_view SystemLanguageName(SystemLanguage language);

// From a POSIX locale such as "fr_FR.UTF-8", "pt_BR", "zh_TW" or "C" (Unknown).
SystemLanguage SystemLanguageFromLocale(std::string_view locale);

}  // namespace Engine
