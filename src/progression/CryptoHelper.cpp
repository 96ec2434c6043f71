/*
 * Supplies reversible text and integer transforms plus MD5, all stateless. Text goes through
 * Base64 and then the shuffle; integers are rotated and XORed, and each decrypting method applies
 * the inverse steps in the opposite order.
 */
#include "progression/CryptoHelper.h"

#include "platform/crypto/Base64.h"
#include "platform/crypto/Md5.h"

#include <bit>
#include <cstdint>
#include <utility>

namespace {

// Worked on unsigned bits so that rotating through the sign bit is well defined.
int RotationOf(int password) { return static_cast<int>(static_cast<uint32_t>(password) & 31u); }

}  // namespace

std::string CryptoHelper::GetMd5SumHash(std::string_view strToEncrypt) { return Engine::Md5::Hex(strToEncrypt); }

std::string CryptoHelper::Base64Encode(std::string_view plainText) { return Engine::Base64::Encode(plainText); }

std::optional<std::string> CryptoHelper::Base64Decode(std::string_view base64EncodedData) {
    return Engine::Base64::Decode(base64EncodedData);
}

std::string CryptoHelper::SmartShuffleText(std::string_view text) {
    const size_t chunks = text.size() / 4;
    std::string out(text.substr(0, chunks * 4));
    // ABCDEFGH becomes HGFEDCBA: A trades places with H, B with G, C with F and D with E.
    for (size_t c = 0; c + 1 < chunks; c += 2) {
        const std::span<char> a(out.data() + c * 4, 4);
        const std::span<char> b(out.data() + (c + 1) * 4, 4);
        for (int i = 0; i < 4; ++i) Swap(a, b, i, 3 - i);
    }
    return out;
}

void CryptoHelper::Swap(std::span<char> chrArr1, std::span<char> chrArr2, int i, int j) {
    std::swap(chrArr1[static_cast<size_t>(i)], chrArr2[static_cast<size_t>(j)]);
}

// Padded Base64 has a length divisible by 4, so the shuffle drops no characters.
std::string CryptoHelper::EncryptString(std::string_view text) { return SmartShuffleText(Base64Encode(text)); }

std::optional<std::string> CryptoHelper::DecryptString(std::string_view text) {
    return Base64Decode(SmartShuffleText(text));
}

// With value 5 and password 3, the rotation gives 40 and the XOR gives 43; DecryptInt XORs 43 back
// to 40, then rotates right to 5.
int CryptoHelper::EncryptInt(int value, int password) {
    const uint32_t rotated = std::rotl(static_cast<uint32_t>(value), RotationOf(password));
    return static_cast<int>(rotated ^ static_cast<uint32_t>(password));
}

int CryptoHelper::DecryptInt(int value, int password) {
    const uint32_t unmasked = static_cast<uint32_t>(value) ^ static_cast<uint32_t>(password);
    return static_cast<int>(std::rotr(unmasked, RotationOf(password)));
}
