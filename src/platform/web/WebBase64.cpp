// Base64 without a crypto library, for the web build: the same strict reading as the desktop's.
#include "platform/crypto/Base64.h"

#include <array>
#include <cstdint>

namespace Engine {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Reverse of kAlphabet: each byte maps to its 6-bit value, or to -1 outside the alphabet, which
// includes '='.
constexpr std::array<int8_t, 256> MakeValues() {
    std::array<int8_t, 256> values{};
    for (int8_t& v : values) v = -1;
    for (int i = 0; i < 64; ++i) values[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int8_t>(i);
    return values;
}
constexpr std::array<int8_t, 256> kValues = MakeValues();

}  // namespace

std::string Base64::Encode(std::string_view bytes) {
    std::string text;
    text.reserve(4 * ((bytes.size() + 2) / 3));
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t n = bytes.size() - i < 3 ? bytes.size() - i : 3;
        uint32_t group = 0;
        for (size_t k = 0; k < 3; ++k)
            group = group << 8 | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0u);
        // n input bytes fill n + 1 characters and '=' fills the rest: the single byte 0x4D gives
        // the group 0x4D0000, whose sextets 19 and 16 make "TQ==".
        for (size_t k = 0; k < 4; ++k) text += k <= n ? kAlphabet[(group >> (18 - 6 * k)) & 0x3f] : '=';
    }
    return text;
}

std::optional<std::string> Base64::Decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    // At most two '=' are taken as padding; a third, or one further forward, meets -1 in the table
    // and fails the whole text.
    size_t padding = 0;
    while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
    std::string bytes;
    bytes.reserve(text.size() / 4 * 3);
    uint32_t group = 0;
    const size_t sextets = text.size() - padding;
    for (size_t i = 0; i < text.size(); ++i) {
        // Padding counts as zero bits, so the last group also yields three bytes; the resize at
        // the end cuts off the surplus.
        const int value = i < sextets ? kValues[static_cast<unsigned char>(text[i])] : 0;
        if (value < 0) return std::nullopt;
        group = group << 6 | static_cast<uint32_t>(value);
        if (i % 4 == 3) {
            for (int k = 0; k < 3; ++k) bytes += static_cast<char>(group >> (16 - 8 * k));
            group = 0;
        }
    }
    // Bits past the last byte must be zero: otherwise two texts would stand for the same bytes.
    if (padding > 0) {
        // One '=' leaves 18 bits for two bytes, so 2 are spare; two leave 12 bits for one byte, so
        // 4 are. "TR==" is refused because R is 17, and 17 & 0x0F is 1.
        const int unused = padding == 1 ? 0x03 : 0x0F;
        if ((kValues[static_cast<unsigned char>(text[sextets - 1])] & unused) != 0) return std::nullopt;
    }
    bytes.resize(bytes.size() - padding);
    return bytes;
}

}  // namespace Engine
