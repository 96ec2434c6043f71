#include "platform/crypto/Base64.h"

#include "platform/io/Log.h"

#include <openssl/evp.h>

#include <climits>

namespace Engine {
namespace {

// OpenSSL takes int lengths; beyond that is far from anything the game stores.
constexpr size_t kMaxInput = INT_MAX / 4 * 3 - 3;

// The 6-bit value of a character of the alphabet, -1 outside it.
int Sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// EVP_DecodeBlock skips white space and ignores where '=' stands, so the input is checked first.
size_t PaddingIfValid(std::string_view text, bool& valid) {
    valid = text.size() % 4 == 0;
    if (!valid) return 0;
    size_t padding = 0;
    while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
    for (size_t i = 0; i < text.size() - padding; ++i) {
        if (Sextet(text[i]) < 0) {
            valid = false;
            return 0;
        }
    }
    // Bits past the last byte must be zero: otherwise two texts would stand for the same bytes.
    if (padding > 0) {
        const int unused = padding == 1 ? 0x03 : 0x0F;
        valid = (Sextet(text[text.size() - 1 - padding]) & unused) == 0;
    }
    return padding;
}

}  // namespace

std::string Base64::Encode(std::string_view bytes) {
    if (bytes.size() > kMaxInput) {
        Log::Error("Base64: {} bytes are too many to encode", bytes.size());
        return {};
    }
    std::string text(4 * ((bytes.size() + 2) / 3), '\0');
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()),
                                        reinterpret_cast<const unsigned char*>(bytes.data()),
                                        static_cast<int>(bytes.size()));
    text.resize(static_cast<size_t>(written));
    return text;
}

std::optional<std::string> Base64::Decode(std::string_view text) {
    bool valid = false;
    const size_t padding = PaddingIfValid(text, valid);
    if (!valid || text.size() > INT_MAX) return std::nullopt;
    if (text.empty()) return std::string();
    std::string bytes(text.size() / 4 * 3, '\0');
    const int decoded = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                                        reinterpret_cast<const unsigned char*>(text.data()),
                                        static_cast<int>(text.size()));
    if (decoded < 0) return std::nullopt;
    // EVP_DecodeBlock counts the padding as zero bytes.
    bytes.resize(static_cast<size_t>(decoded) - padding);
    return bytes;
}

}  // namespace Engine
