#pragma once

#include "platform/core/Event.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// The localization package: one key-to-text table per language, read from
// assets/localization/<code>.json, of which one is loaded at a time. The game ships Arabic, English
// and French; English is loaded until the game asks for another.
class LanguageManager {
public:
    static constexpr std::string_view DEFAULT_CULTURE = "en";
    // Holds "RTL" in a right-to-left language, "LTR" otherwise.
    static constexpr std::string_view ORIENTATION_KEY = "orintation";

    // The current world's manager, created on first use with the default language loaded.
    static LanguageManager& Instance();
    // Never creates one.
    static bool HasInstance();

    LanguageManager(const LanguageManager&) = delete;
    LanguageManager& operator=(const LanguageManager&) = delete;

    static const std::vector<std::string>& SupportedCultures();
    static bool IsCultureSupported(std::string_view languageCode);

    // Loads the language's table, then raises OnChangeLanguage. An unsupported code or a table that
    // cannot be read logs an error, keeps the loaded language and answers false.
    bool ChangeLanguage(std::string_view languageCode);

    bool HasKey(std::string_view key) const;
    // The key's text in the loaded language. A missing key logs an error and answers the key itself,
    // so that a screen never shows an empty label.
    std::string GetTextValue(std::string_view key) const;

    // The loaded language's code; empty only if even the default table could not be read.
    const std::string& CurrentlyLoadedCulture() const { return culture_; }
    // From the loaded language's "orintation" text; renderers lay out and shape text by it.
    bool IsRightToLeft() const;

    // Raised after every successful change; handlers receive this manager.
    Event<LanguageManager&> OnChangeLanguage;

private:
    LanguageManager();

    std::string culture_;
    std::map<std::string, std::string, std::less<>> texts_;
};

}  // namespace Engine
