// DesktopUrlOpener on the web: a new tab, with no way back into the game's page.
#include "platform/io/DesktopUrlOpener.h"

#include "platform/io/Log.h"

#include <emscripten.h>

namespace Engine {
namespace {

EM_JS(int, vorlane_open_tab, (const char* url), {
    if (typeof window === "undefined") return 0;
    window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
    return 1;
});

}  // namespace

bool DesktopUrlOpener::Open(const std::string& url) {
    if (vorlane_open_tab(WebAddressFor(url).c_str()) == 0) {
        Log::Error("OpenURL: no browser window to open {} in", url);
        return false;
    }
    return true;
}

}  // namespace Engine
