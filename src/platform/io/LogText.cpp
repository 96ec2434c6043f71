#include "platform/io/LogText.h"

#include <fmt/format.h>

namespace Engine {

std::string_view LogText::Prefix(std::string_view text, size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
    size_t length = maxBytes;
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
    return text.substr(0, length);
}

std::string LogText::Printable(std::string_view text, size_t maxBytes) {
    std::string out(Prefix(text, maxBytes));
    for (char& c : out) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) c = '?';
    }
    if (text.size() > maxBytes) out += fmt::format("... ({} bytes)", text.size());
    return out;
}

}  // namespace Engine
