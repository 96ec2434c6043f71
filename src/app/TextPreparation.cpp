/*
 * Decodes two- and three-byte UTF-8 sequences by hand and stops at the first code point in an
 * Arabic range.
 */
#include "app/TextPreparation.h"

#include <cstdint>

namespace Desktop {

bool TextPreparation::IsArabic(std::string_view utf8) {
    for (size_t i = 0; i < utf8.size(); ++i) {
        const auto lead = static_cast<uint8_t>(utf8[i]);
        uint32_t cp = 0;
        // Bytes D8 B3 give (0x18 << 6) | 0x33 = 0x633, inside the first range.
        if ((lead & 0xE0) == 0xC0 && i + 1 < utf8.size()) {
            cp = ((lead & 0x1Fu) << 6) | (static_cast<uint8_t>(utf8[i + 1]) & 0x3Fu);
            i += 1;
        } else if ((lead & 0xF0) == 0xE0 && i + 2 < utf8.size()) {
            cp = ((lead & 0x0Fu) << 12) | ((static_cast<uint8_t>(utf8[i + 1]) & 0x3Fu) << 6) |
                 (static_cast<uint8_t>(utf8[i + 2]) & 0x3Fu);
            i += 2;
        } else {
            // ASCII, four-byte sequences and ones cut short by the end cannot match, so they are
            // passed byte by byte.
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
