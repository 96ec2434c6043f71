/*
 * Compares the hexadecimal MD5 digest of several texts with known values, in lower case.
 */
#include "platform/crypto/Md5.h"

#include <gtest/gtest.h>

using namespace Engine;

TEST(Md5, KnownDigests) {
    // The inputs are std::string so that "a\0b" keeps its three bytes; a plain C string would end
    // at the zero. The 80 digits need more than one 64-byte block.
    const std::pair<std::string, const char*> cases[] = {
        // RFC 1321, appendix A.5
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        // UTF-8 bytes of non-ASCII text
        {"\xc3\xa9", "66ddcd97cfdeabb2f6fb8a999b4bc76f"},
        {std::string("a\0b", 3), "70350f6027bce3713f6b76473084309b"},
    };
    for (const auto& [text, digest] : cases) EXPECT_EQ(Md5::Hex(text), digest) << text;
}
