#pragma once

#include <string>

// Settings of the protected preferences store, fixed in the code: every stored entry name and hash is
// derived from them, so a change would make every protected value read back as its default.
class SecurityStoredData {
public:
    // Never change any of these.
    static constexpr const char* DEFAULT_PREFIX = "marigolds";
    static constexpr const char* DEFAULT_SUFFIX = "thunderclap";
    static constexpr const char* DEFAULT_SEPARATOR = " copper ";
    static constexpr int DEFAULT_PASSWORD = 1493071559;

    std::string prefix = DEFAULT_PREFIX;
    std::string suffix = DEFAULT_SUFFIX;
    bool convertUnsecuredData = false;
    int password = DEFAULT_PASSWORD;

    void SetData(std::string _prefix, std::string _suffix, int _password, bool _convert);

    // settings.json may still name the four values, but only as they are here: a different one is
    // refused with a logged error (that never quotes it) and the value here is used.
    static void RefuseChangedBuildSettings();
};
