/*
 * Hashes a byte string in one OpenSSL call and spells the digest as hex; the returning overload
 * only wraps the one that fills the caller's string.
 */
#include "platform/crypto/Md5.h"

#include "platform/io/Log.h"

#include <openssl/evp.h>

namespace Engine {

std::string Md5::Hex(std::string_view utf8) {
    std::string hex;
    Hex(utf8, hex);
    return hex;
}

void Md5::Hex(std::string_view utf8, std::string& out) {
    out.clear();
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(utf8.data(), utf8.size(), digest, &length, EVP_md5(), nullptr) != 1) {
        Log::Error("MD5 is not available from the crypto library");
        return;
    }
    constexpr char kHex[] = "0123456789abcdef";
    out.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // The high four bits come first: the byte 0x3A gives "3a".
        out += kHex[digest[i] >> 4];
        out += kHex[digest[i] & 0x0f];
    }
}

}  // namespace Engine
