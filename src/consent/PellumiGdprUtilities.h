#pragma once

#include <optional>
#include <string>

namespace PellumiStudio::PellumiLibs::GDPR {

// The region test: whether the player is in one of the two US states that get our own consent
// screen. Asked once per run at most; the answer is kept in the preferences across runs.
class PellumiGdprUtilities {
public:
    static constexpr const char* IsCustomGdprRegionKey = "com.pellumi.isCustomGdprRegion";

    // The geolocation service's answer; other members are ignored.
    struct IPInfo {
        std::string country;  // two-letter country code
        std::string region;   // region or state name

        // Empty when the text is not JSON at all.
        static std::optional<IPInfo> FromJson(const std::string& text);
    };

    // Main thread. The cached answer, else the stored one, else a blocking GET of the setting
    // "geolocationUrl" with a time-out ("geolocationTimeoutMs"). A failed lookup logs an error and
    // answers false for this run without storing anything, so the next run asks again.
    static bool IsCustomGdprRegion();

    static bool IsCustomRegion(const IPInfo& info);
};

}  // namespace PellumiStudio::PellumiLibs::GDPR
