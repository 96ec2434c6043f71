#pragma once

#include <string>

namespace Engine {

// Opens a URL with the desktop's handler (xdg-open), started directly with an argument list: no shell
// ever sees the URL. The handler gets the game's environment without its secrets (ChildEnvironment).
// Store links (market://details?id=...) go to the store's web page instead, since desktops have no
// handler for them.
class DesktopUrlOpener {
public:
    // False (and a logged error) when xdg-open could not be started; its exit status is logged later.
    static bool Open(const std::string& url);

    static std::string WebAddressFor(const std::string& url);
};

}  // namespace Engine
