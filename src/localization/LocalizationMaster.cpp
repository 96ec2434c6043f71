/*
 * Picks one language code at start-up, loads it through the engine's language manager and answers
 * text lookups from whatever that manager holds. Waking claims the world's single place, then
 * stores the manager, then applies the chosen code. The command-line flag must therefore be set
 * before waking, since the choice is not repeated later. Missing keys, unsupported codes and
 * malformed format strings are logged and leave the caller with a fallback.
 */
#include "localization/LocalizationMaster.h"

#include "platform/core/WorldSingleton.h"
#include "platform/io/Application.h"
#include "platform/io/Log.h"
#include "platform/io/PlayerPrefs.h"

#include <cstdlib>

namespace {

// Set once from the command line, before any world.
std::string& LanguageFlag() {
    // Built on the first call, so it exists whenever the setter runs, and it outlives any one
    // world.
    static std::string flag;
    return flag;
}

// A null `taken` means that Awake has not stored the manager, so the shared one answers instead.
Engine::LanguageManager& Manager(Engine::LanguageManager* taken) {
    return taken ? *taken : Engine::LanguageManager::Instance();
}

}  // namespace

void LocalizationMaster::Awake() {
    // A duplicate leaves here, before it could reload the language or overwrite the saved code.
    if (!Engine::WorldSingleton<LocalizationMaster>::Claim(this, {.survivesSceneLoads = true})) return;
    languageManagerInstance = &Engine::LanguageManager::Instance();
    ChangeLanguage(ChosenLanguageCode());
}

LocalizationMaster* LocalizationMaster::Instance() { return Engine::WorldSingleton<LocalizationMaster>::Instance(); }

std::string LocalizationMaster::LanguageCodeFor(Engine::SystemLanguage language) {
    switch (language) {
        case Engine::SystemLanguage::Arabic: return "ar";
        case Engine::SystemLanguage::English:
        case Engine::SystemLanguage::Unknown: return "en";
        case Engine::SystemLanguage::French: return "fr";
        // A device set to German, for example, gets the empty code, which is handed on unchanged
        // and still has to pass the support check in ChangeLanguage.
        default: return "";
    }
}

void LocalizationMaster::SetLanguageFlag(std::string languageCode) { LanguageFlag() = std::move(languageCode); }

std::string LocalizationMaster::ChosenLanguageCode() {
    const std::string device = LanguageCodeFor(Engine::Application::systemLanguage());
    std::string asked = LanguageFlag();
    const char* source = "--language";
    if (asked.empty()) {
        const char* variable = std::getenv(LANGUAGE_ENV);
        // getenv gives null for an unset variable, and a std::string must not be built from null.
        asked = variable != nullptr ? variable : "";
        source = LANGUAGE_ENV;
    }
    if (asked.empty()) return device;
    // Only the winning request is tested. With "xx" as the flag and "ar" in the variable, the
    // result is the device's language, because the variable is read only when the flag is empty.
    if (Engine::LanguageManager::IsCultureSupported(asked)) {
        Engine::Log::Info("Localization: language {:?} from {}", asked, source);
        return asked;
    }
    Engine::Log::Error("Localization: the language {:?} asked for ({}) is not one of \"ar\", \"en\", \"fr\"; the "
                       "system language ({:?}) is used",
                       asked, source, device);
    return device;
}

void LocalizationMaster::ChangeLanguage(const std::string& languageCode) {
    if (!Engine::LanguageManager::IsCultureSupported(languageCode)) {
        Engine::Log::Error("The culture {:?} is not supported; the language stays \"{}\"", languageCode,
                           GetCurrentLoadedLanguage());
        return;
    }
    // A table that failed to load leaves the old language, which must not be recorded as chosen.
    if (Manager(languageManagerInstance).ChangeLanguage(languageCode))
        Engine::PlayerPrefs::SetString(LANGUAGE_CODE_KEY, languageCode);
}

bool LocalizationMaster::HasKey(const std::string& key) const { return Manager(languageManagerInstance).HasKey(key); }

// The formatting overload checks the key before coming here, so a missing key returns "-1" without
// being treated as a format string.
std::string LocalizationMaster::GetTextValue(const std::string& key) const {
    if (!HasKey(key)) {
        Engine::Log::Error("The key {:?} has no text in \"{}\"", key, GetCurrentLoadedLanguage());
        return "-1";
    }
    return Manager(languageManagerInstance).GetTextValue(key);
}

std::string LocalizationMaster::Format(const std::string& key, const std::string& text,
                                       const fmt::dynamic_format_arg_store<fmt::format_context>& args) {
    // vformat throws when the text and the arguments disagree: "{1}" with a single argument ends
    // in the handler, and the player sees the braces.
    try {
        return fmt::vformat(text, args);
    } catch (const fmt::format_error& error) {
        Engine::Log::Error("Localization: the text of {:?} is not a valid format ({}); shown as it is", key,
                           error.what());
        return text;
    }
}

std::string LocalizationMaster::GetCurrentLoadedLanguage() const {
    return Manager(languageManagerInstance).CurrentlyLoadedCulture();
}
