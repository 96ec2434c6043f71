#pragma once

#include <string>

namespace Engine {

// What the allow-list needs of a URL, from the platform's URL parser (libcurl's on the desktop, the
// browser's on the web).
struct UrlParts {
    const char* error = nullptr;  // why the URL could not be read; null when it could
    bool hasUserInfo = false;
    std::string host;  // an IP literal keeps its brackets

    static UrlParts Read(const std::string& url);
};

}  // namespace Engine
