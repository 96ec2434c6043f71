#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// Build settings from assets/settings.json, a flat JSON object. A missing key, a value of another
// type, a number outside its range (SettingRanges), or a missing or broken file answers the caller's
// default (with a logged error).
class Settings {
public:
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0);
    static bool GetBool(std::string_view key, bool defaultValue = false);

    // Secrets (the ad SDK key) come only from the environment and are never logged. Unset or empty
    // answers nullopt.
    static std::optional<std::string> Secret(std::string_view envName);
    // Whether the name was asked for as a secret: programs the game starts do not get it.
    static bool IsSecretName(std::string_view envName);

    // Re-reads the file on next use (after the assets folder changed).
    static void Reload();
};

}  // namespace Engine
