/*
 * Checks Base64 in both directions on known pairs and on every byte value, then checks that
 * malformed text decodes to nullopt.
 */
#include "platform/crypto/Base64.h"

#include <gtest/gtest.h>

using namespace Engine;

TEST(Base64, Rfc4648VectorsBothWays) {
    // The last pair reaches both symbols of the alphabet: fb ff splits into the six-bit values 62,
    // 63 and 60, which are +, / and 8.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"\xfb\xff", "+/8="},
    };
    for (const auto& [bytes, text] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Base64::Encode(bytes), text);
        EXPECT_EQ(Base64::Decode(text), std::optional<std::string>(bytes));
    }
}

TEST(Base64, EveryByteValueRoundTrips) {
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
    // Lengths 256, 255 and 254 leave remainders 1, 0 and 2 modulo 3, so each form of padding
    // occurs.
    for (size_t length : {bytes.size(), bytes.size() - 1, bytes.size() - 2}) {
        const std::string part = bytes.substr(0, length);
        EXPECT_EQ(Base64::Decode(Base64::Encode(part)), std::optional<std::string>(part)) << length;
    }
}

TEST(Base64, InvalidTextIsRefused) {
    // In "Zh==" the h is 33, binary 100001, but only its top two bits belong to the byte; the rest
    // must be zero, as in "Zg==".
    const std::string cases[] = {"Zg=",  "Zg",   "Z===", "====", "Zm=v",     "Zg==Zg==", "Zm9v\n",
                                 " Zm9v", "Zm 9v", "Zm9-", "Zm9_", "Zm9v====", "Zm9\xc3", std::string("Zm\0v", 4),
                                 "Zh==", "Zm9=", "Zm9vYh==", "QR=="};  // bits set past the last byte
    for (const auto& text : cases) EXPECT_EQ(Base64::Decode(text), std::nullopt) << text;
}
