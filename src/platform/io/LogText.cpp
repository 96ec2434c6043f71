/*
 * Shortens outside text at a UTF-8 boundary and masks its control characters for log lines.
 */
#include "platform/io/LogText.h"

#include <fmt/format.h>

#include <iterator>

namespace Engine {

std::string_view LogText::Prefix(std::string_view text, size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
    // text[length] is the first byte left out; a continuation byte there means the cut splits a
    // character. For C3 A9 and a limit of 1, length drops to 0.
    size_t length = maxBytes;
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
    return text.substr(0, length);
}

std::string LogText::Printable(std::string_view text, size_t maxBytes) {
    std::string out;
    AppendPrintable(out, text, maxBytes);
    return out;
}

void LogText::AppendPrintable(std::string& out, std::string_view text, size_t maxBytes) {
    for (const char c : Prefix(text, maxBytes)) {
        const auto byte = static_cast<unsigned char>(c);
        out += byte < 0x20 || byte == 0x7f ? '?' : c;
    }
    if (text.size() > maxBytes) fmt::format_to(std::back_inserter(out), "... ({} bytes)", text.size());
}

}  // namespace Engine
