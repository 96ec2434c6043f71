// UrlParts from the browser's own URL parser, for the web build.
#include "platform/io/UrlParts.h"

#include <emscripten.h>

#include <cstdlib>

namespace Engine {
namespace {

// "host" with a leading '1' when the URL has user-info; null when the browser cannot read it.
EM_JS(char*, vorlane_url_parts, (const char* text), {
    let url;
    try { url = new URL(UTF8ToString(text)); } catch (e) { return 0; }
    const out = (url.username || url.password ? "1" : "0") + url.hostname;
    const size = lengthBytesUTF8(out) + 1;
    const ptr = _malloc(size);
    stringToUTF8(out, ptr, size);
    return ptr;
});

}  // namespace

UrlParts UrlParts::Read(const std::string& url) {
    UrlParts parts;
    char* read = vorlane_url_parts(url.c_str());
    if (!read) {
        parts.error = "malformed URL";
        return parts;
    }
    parts.hasUserInfo = read[0] == '1';
    parts.host = read + 1;
    std::free(read);
    return parts;
}

}  // namespace Engine
