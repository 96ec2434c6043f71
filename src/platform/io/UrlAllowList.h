#pragma once

#include <string>
#include <string_view>

namespace Engine {

// Which URLs the game hands to the system. The URL is read by the platform's URL parser (UrlParts),
// and the text is checked as well where libcurl's is more forgiving than a browser would be (extra
// slashes before the host, percent-encoded hosts).
class UrlAllowList {
public:
    struct Verdict {
        std::string url;                 // the URL to open, its scheme in lower case; empty when refused
        const char* refusal = nullptr;   // why it is refused, or null
    };

    // Allowed: https, http and market URLs of printable ASCII without spaces, with a host that is an
    // ASCII name (IDNA-encoded where it is international) or an IP literal, and no user-info.
    static Verdict Check(std::string_view url);
};

}  // namespace Engine
