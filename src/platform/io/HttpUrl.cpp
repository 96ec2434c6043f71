// The URL building of Http, shared by the desktop's and the web's transports.
#include "platform/io/Http.h"

namespace Engine {
namespace {

bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

void AppendEncoded(std::string& out, const std::string& text) {
    constexpr char kHex[] = "0123456789ABCDEF";
    for (const char ch : text) {
        // Unsigned, so that a byte above 0x7F gives a valid index into kHex: 0xC3 becomes "%C3".
        const auto c = static_cast<unsigned char>(ch);
        if (IsUnreserved(c)) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0f];
        }
    }
}

}  // namespace

// `base` is the function's own copy, so the caller's string stays as it was.
std::string Http::BuildUrl(std::string base, const std::vector<std::pair<std::string, std::string>>& query) {
    AppendQuery(base, query);
    return base;
}

// Adds to a query the URL may already have: "a?x=1" gets '&' first, "a" gets '?', and "a?" or
// "a?x=1&" gets no separator.
void Http::AppendQuery(std::string& url, const std::vector<std::pair<std::string, std::string>>& query) {
    if (query.empty()) return;
    const bool hasQuery = url.find('?') != std::string::npos;
    if (!hasQuery)
        url += '?';
    else if (url.back() != '?' && url.back() != '&')
        url += '&';
    // The separator before the first pair is already settled above; later pairs each bring their
    // own '&'.
    bool first = true;
    for (const auto& [key, value] : query) {
        if (!first) url += '&';
        first = false;
        AppendEncoded(url, key);
        url += '=';
        AppendEncoded(url, value);
    }
}

}  // namespace Engine
