#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

// The hashing, Base64 and shuffling steps of the protected preferences store. Texts are UTF-8; the
// shuffle moves bytes, which are characters for the Base64 texts it is applied to.
class CryptoHelper {
public:
    // 32 lowercase hex digits of the MD5 of the UTF-8 bytes.
    static std::string GetMd5SumHash(std::string_view strToEncrypt);

    static std::string Base64Encode(std::string_view plainText);
    // nullopt when the text is not Base64.
    static std::optional<std::string> Base64Decode(std::string_view base64EncodedData);

    // Reverses every complete group of 8 characters (two 4-character chunks); an odd last chunk stays,
    // characters past the last whole chunk are dropped. Its own inverse.
    static std::string SmartShuffleText(std::string_view text);
    static void Swap(std::span<char> chrArr1, std::span<char> chrArr2, int i, int j);

    static std::string EncryptString(std::string_view text);
    static std::optional<std::string> DecryptString(std::string_view text);

    // Rotates left by (password mod 32) over 32 bits, then XORs with the password.
    static int EncryptInt(int value, int password);
    static int DecryptInt(int value, int password);
};
