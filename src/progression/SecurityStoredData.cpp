/*
 * Holds the values that entry names and hashes are derived from, and checks settings.json against
 * them. The check only logs: it assigns nothing, so the built-in values stay in force whatever the
 * file says.
 */
#include "progression/SecurityStoredData.h"

#include "platform/io/Log.h"
#include "platform/io/Settings.h"

#include <string_view>
#include <utility>

namespace {

// Logs the setting's name only, so neither value reaches the log.
void Refuse(std::string_view key) {
    Engine::Log::Error("Settings: \"{}\" differs from the value the game's saves are keyed with; it cannot be "
                       "changed, the built-in value is used",
                       key);
}

}  // namespace

void SecurityStoredData::SetData(std::string _prefix, std::string _suffix, int _password, bool _convert) {
    prefix = std::move(_prefix);
    suffix = std::move(_suffix);
    password = _password;
    convertUnsecuredData = _convert;
}

void SecurityStoredData::RefuseChangedBuildSettings() {
    using Engine::Settings;
    // The built-in value doubles as the fallback, so a setting absent from the file compares equal
    // and is not reported.
    if (Settings::GetString("secureStorePrefix", DEFAULT_PREFIX) != DEFAULT_PREFIX) Refuse("secureStorePrefix");
    if (Settings::GetString("secureStoreSuffix", DEFAULT_SUFFIX) != DEFAULT_SUFFIX) Refuse("secureStoreSuffix");
    if (Settings::GetString("secureStoreSeparator", DEFAULT_SEPARATOR) != DEFAULT_SEPARATOR) Refuse("secureStoreSeparator");
    if (Settings::GetInt("secureStorePassword", DEFAULT_PASSWORD) != DEFAULT_PASSWORD) Refuse("secureStorePassword");
}
