#pragma once

#include "platform/core/Event.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// The localization package: one key-to-text table per language, read from
// assets/localization/<code>.json, of which one is loaded at a time. The game ships Arabic, English
// and French; English is loaded until the game asks for another. A key missing from the loaded table
// shows its text from the fallback table: English, or when English cannot be read the French table,
// else the Arabic one (each such key is logged once).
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

    // In the loaded table or the fallback table.
    bool HasKey(std::string_view key) const;
    // The key's text in the loaded language, else in the fallback table. A key in neither logs an
    // error and answers the key itself, so that a screen never shows an empty label.
    std::string GetTextValue(std::string_view key) const;

    // The loaded language's code; empty only if the default table could not be read and no other
    // language was loaded since.
    const std::string& CurrentlyLoadedCulture() const { return culture_; }
    // From the loaded language's "orintation" text; renderers lay out and shape text by it.
    bool IsRightToLeft() const;

    // Raised after every successful change; handlers receive this manager.
    Event<LanguageManager&> OnChangeLanguage;

private:
    using Table = std::map<std::string, std::string, std::less<>>;

    LanguageManager();
    const std::string* Find(std::string_view key) const;

    std::string culture_;
    Table texts_;
    std::string fallbackCulture_;  // empty: no table could be read at all
    Table fallback_;
    mutable std::set<std::string, std::less<>> reportedFallbacks_;
};

}  // namespace Engine
