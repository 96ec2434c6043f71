/*
 * Walks text one sequence at a time: SequenceLength judges the bytes at the front, and
 * AppendReplacingInvalid copies what it accepts.
 */
#include "platform/io/Utf8.h"

namespace Engine {

size_t Utf8::SequenceLength(std::string_view s) {
    const auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char c = b(0);
    if (c < 0x80) return 1;
    size_t n = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
    if (n == 0 || s.size() < n) return 0;
    for (size_t i = 1; i < n; ++i)
        if ((b(i) & 0xC0) != 0x80) return 0;
    if (n == 3 && ((c == 0xE0 && b(1) < 0xA0) || (c == 0xED && b(1) >= 0xA0))) return 0;  // overlong, surrogate
    if (n == 4 && ((c == 0xF0 && b(1) < 0x90) || (c == 0xF4 && b(1) >= 0x90))) return 0;  // overlong, too large
    return n;
}

bool Utf8::AppendReplacingInvalid(std::string& out, std::string_view s) {
    bool clean = true;
    while (!s.empty()) {
        if (const size_t n = SequenceLength(s); n > 0) {
            out.append(s.data(), n);
            s.remove_prefix(n);
        } else {
            out += "\xEF\xBF\xBD";
            clean = false;
            // Drops one byte, not the length the lead byte promised, so intact text after a broken
            // lead survives: C3 41 becomes U+FFFD followed by "A".
            s.remove_prefix(1);
        }
    }
    return clean;
}

}  // namespace Engine
