#include "platform/io/UrlAllowList.h"

#include "platform/io/UrlParts.h"

namespace Engine {
namespace {

bool IsAsciiLetterOrDigit(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

std::string AsciiLower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

const char* CharacterRefusal(std::string_view url) {
    for (const char c : url) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) return "control character";
        if (byte == ' ') return "space";
        // Links travel percent-encoded; raw non-ASCII is where look-alike letters and bidirectional
        // controls hide.
        if (byte >= 0x80) return "not ASCII";
    }
    return nullptr;
}

// Letters, digits and inner hyphens per label: a plain name, or the ASCII form (xn--) of an
// international one.
bool IsAsciiHostName(std::string_view host) {
    constexpr size_t kMaxLabel = 63;
    while (true) {
        const size_t dot = host.find('.');
        const std::string_view label = host.substr(0, dot);
        if (label.empty() || label.size() > kMaxLabel || label.front() == '-' || label.back() == '-') return false;
        for (const char c : label)
            if (!IsAsciiLetterOrDigit(c) && c != '-') return false;
        if (dot == std::string_view::npos) return true;
        host.remove_prefix(dot + 1);
    }
}

}  // namespace

UrlAllowList::Verdict UrlAllowList::Check(std::string_view url) {
    if (url.empty()) return {{}, "empty"};
    if (const char* refusal = CharacterRefusal(url)) return {{}, refusal};
    // The scheme's first letter is never '-', so the URL can never be taken for an option of the
    // program that opens it.
    const size_t colon = url.find(':');
    if (colon == std::string_view::npos) return {{}, "no scheme"};
    const std::string scheme = AsciiLower(url.substr(0, colon));
    if (scheme != "https" && scheme != "http" && scheme != "market") return {{}, "scheme not allowed"};
    // curl skips extra slashes ("http:///etc/passwd" has the host "etc"); a browser would not.
    const std::string_view rest = url.substr(colon + 1);
    if (!rest.starts_with("//")) return {{}, "no address"};
    const std::string_view authority = rest.substr(2, rest.find_first_of("/?#", 2) - 2);
    if (authority.empty()) return {{}, "no host"};
    if (authority.find('%') != std::string_view::npos) return {{}, "percent-encoded host"};

    std::string normalised = scheme + std::string(url.substr(colon));
    const UrlParts parts = UrlParts::Read(normalised);
    if (parts.error) return {{}, parts.error};
    if (parts.hasUserInfo) return {{}, "user-info"};
    if (parts.host.empty()) return {{}, "no host"};
    if (parts.host.front() != '[' && !IsAsciiHostName(parts.host)) return {{}, "host not an ASCII or IDNA name"};
    return {std::move(normalised), nullptr};
}

}  // namespace Engine
