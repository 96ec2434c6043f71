#pragma once

#include <string>

// Settings of the protected preferences store. The build settings (assets/settings.json) supply the
// values; the constructor carries the same values for a build without them.
class SecurityStoredData {
public:
    // Never change any of these (nor their counterparts in settings.json): every stored entry name and
    // hash is derived from them, so a change makes every protected value read back as its default.
    static constexpr const char* DEFAULT_PREFIX = "marigolds";
    static constexpr const char* DEFAULT_SUFFIX = "thunderclap";
    static constexpr const char* DEFAULT_SEPARATOR = " copper ";
    static constexpr int DEFAULT_PASSWORD = 1493071559;

    std::string prefix = DEFAULT_PREFIX;
    std::string suffix = DEFAULT_SUFFIX;
    bool convertUnsecuredData = false;
    int password = DEFAULT_PASSWORD;

    void SetData(std::string _prefix, std::string _suffix, int _password, bool _convert);
};
