#include "app/TextPreparation.h"

#include <array>
#include <cstdint>

namespace Desktop {
namespace {

bool IsTag(std::string_view inner) {
    if (!inner.empty() && inner.front() == '/') inner.remove_prefix(1);
    constexpr std::array<std::string_view, 6> kTags{"b", "i", "color", "size", "material", "link"};
    for (const std::string_view tag : kTags) {
        if (!inner.starts_with(tag)) continue;
        const std::string_view rest = inner.substr(tag.size());
        if (rest.empty() || rest.front() == '=' || rest.front() == ' ') return true;
    }
    return false;
}

}  // namespace

void TextPreparation::StripRichText(std::string_view text, std::string& out) {
    out.clear();
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            const size_t close = text.find('>', i + 1);
            if (close != std::string_view::npos && IsTag(text.substr(i + 1, close - i - 1))) {
                i = close + 1;
                continue;
            }
        }
        out.push_back(text[i++]);
    }
}

bool TextPreparation::IsArabic(std::string_view utf8) {
    for (size_t i = 0; i < utf8.size(); ++i) {
        const auto lead = static_cast<uint8_t>(utf8[i]);
        uint32_t cp = 0;
        if ((lead & 0xE0) == 0xC0 && i + 1 < utf8.size()) {
            cp = ((lead & 0x1Fu) << 6) | (static_cast<uint8_t>(utf8[i + 1]) & 0x3Fu);
            i += 1;
        } else if ((lead & 0xF0) == 0xE0 && i + 2 < utf8.size()) {
            cp = ((lead & 0x0Fu) << 12) | ((static_cast<uint8_t>(utf8[i + 1]) & 0x3Fu) << 6) |
                 (static_cast<uint8_t>(utf8[i + 2]) & 0x3Fu);
            i += 2;
        } else {
            continue;
        }
        // Arabic, its supplement and extended blocks, and the presentation forms.
        if ((cp >= 0x0600 && cp <= 0x06FF) || (cp >= 0x0750 && cp <= 0x077F) || (cp >= 0x08A0 && cp <= 0x08FF) ||
            (cp >= 0xFB50 && cp <= 0xFDFF) || (cp >= 0xFE70 && cp <= 0xFEFF))
            return true;
    }
    return false;
}

}  // namespace Desktop
