#pragma once

#include <functional>
#include <optional>
#include <string>

namespace PellumiStudio::PellumiLibs::GDPR {

// The region test: whether the player is in one of the two US states that get our own consent
// screen. Asked once per run at most; the answer is kept in the preferences across runs.
class PellumiGdprUtilities {
public:
    static constexpr const char* IsCustomGdprRegionKey = "com.pellumi.isCustomGdprRegion";

    using RegionCallback = std::function<void(bool isCustomGdprRegion)>;

    // The geolocation service's answer; other members are ignored.
    struct IPInfo {
        std::string country;  // two-letter country code
        std::string region;   // region or state name

        // Empty when the text is not JSON at all.
        static std::optional<IPInfo> FromJson(const std::string& text);
    };

    // Main thread. The cached answer, else the stored one, else a GET of the setting "geolocationUrl"
    // with a time-out ("geolocationTimeoutMs"). A failed lookup logs an error and answers false for
    // this run without storing anything, so the next run asks again. Where the network can be waited
    // for (the desktop) the GET blocks; where it cannot (the browser) it is started, once, and false
    // answers until it ends, without being cached.
    static bool IsCustomGdprRegion();

    // Main thread. Calls `onKnown` with the region test's answer once there is one: at once when it
    // is cached, stored or looked up by a blocking GET; otherwise when the browser's lookup ends
    // (answered, failed or timed out), from a later frame. A world that ends first drops it.
    static void WhenCustomGdprRegionKnown(RegionCallback onKnown);

    static bool IsCustomRegion(const IPInfo& info);
};

}  // namespace PellumiStudio::PellumiLibs::GDPR
