#pragma once

#include "platform/core/Component.h"
#include "platform/io/SystemLanguage.h"
#include "platform/localization/LanguageManager.h"

#include <fmt/args.h>
#include <fmt/format.h>

#include <string>

// Chooses the game's language from the device's language once per application run, and answers
// texts by key. One persistent instance; a duplicate destroys its object.
class LocalizationMaster : public Engine::Component {
public:
    static constexpr const char* LANGUAGE_CODE_KEY = "LanguageCode";
    // A language code that wins over the device's language; a code the game has no table for is
    // reported and the device's language used.
    static constexpr const char* LANGUAGE_ENV = "VORLANE_LANGUAGE";
    // The desktop's --language: the same, and it wins over LANGUAGE_ENV. Empty: none.
    static void SetLanguageFlag(std::string languageCode);

    Engine::LanguageManager* languageManagerInstance = nullptr;

    void Awake() override;

    // The current world's instance; null when there is none.
    static LocalizationMaster* Instance();

    // "ar", "en" (also for a language the device cannot name), "fr"; the empty code for any other.
    static std::string LanguageCodeFor(Engine::SystemLanguage language);

    void ChangeLanguage(const std::string& languageCode);
    // The key's text in the loaded language; a missing key logs an error and answers "-1".
    std::string GetTextValue(const std::string& key) const;
    // The key's text as a format string whose {0}, {1}, ... the arguments fill.
    template <typename... Args>
    std::string GetTextValue(const std::string& key, const Args&... args) const {
        if (!HasKey(key)) return GetTextValue(key);
        fmt::dynamic_format_arg_store<fmt::format_context> store;
        (store.push_back(args), ...);
        return Format(key, GetTextValue(key), store);
    }
    std::string GetCurrentLoadedLanguage() const;

private:
    bool HasKey(const std::string& key) const;
    static std::string Format(const std::string& key, const std::string& text,
                              const fmt::dynamic_format_arg_store<fmt::format_context>& args);
    static std::string ChosenLanguageCode();

    ENGINE_FIELDS(LocalizationMaster, Engine::Component);
};
