/*
 * Pins down the text and integer transforms of CryptoHelper with fixed examples and round trips.
 * The integer checks give exact results for the bits that cross the sign bit or wrap round, then
 * try many value and password pairs. Text that can't be decoded must come back as no value, not as
 * an empty string.
 */
#include "progression/CryptoHelper.h"

#include <gtest/gtest.h>

#include <climits>

TEST(CryptoHelper, SmartShuffleReversesEachGroupOfEightAndIsItsOwnInverse) {
    // One group of eight is reversed, while the remaining whole chunk of four keeps its order.
    EXPECT_EQ(CryptoHelper::SmartShuffleText("abcdefghijkl"), "hgfedcbaijkl");
    EXPECT_EQ(CryptoHelper::SmartShuffleText(CryptoHelper::SmartShuffleText("abcdefghijkl")), "abcdefghijkl");
    EXPECT_EQ(CryptoHelper::SmartShuffleText("abcdefghijklmnop"), "hgfedcbaponmlkji");
    // Characters past the last whole chunk are dropped.
    EXPECT_EQ(CryptoHelper::SmartShuffleText("abcdefghij"), "hgfedcba");
    EXPECT_EQ(CryptoHelper::SmartShuffleText("abc"), "");
}

TEST(CryptoHelper, StringsSurviveEncryptionAndBrokenTextDoesNotDecode) {
    // The list covers empty text, multi-byte characters and a length of 17, one past sixteen.
    for (const char* text : {"", "a", "coins", "héllo wörld", "0123456789abcdef!"}) {
        const std::string stored = CryptoHelper::EncryptString(text);
        EXPECT_EQ(CryptoHelper::DecryptString(stored), text) << text;
    }
    EXPECT_FALSE(CryptoHelper::DecryptString("not base64!").has_value());
    EXPECT_FALSE(CryptoHelper::Base64Decode("abc").has_value());
}

TEST(CryptoHelper, IntegerScrambleRotatesThenMasksAndRoundTrips) {
    // rotl(1, 7) = 128; rotl(0x80000000, 7) = 0x40 leaves the sign bit.
    EXPECT_EQ(CryptoHelper::EncryptInt(1, 7), 128 ^ 7);
    EXPECT_EQ(CryptoHelper::EncryptInt(INT_MIN, 7), 0x40 ^ 7);
    // 39 mod 32 = 7: bit 24 rotates into the sign bit, bit 25 wraps round to bit 0.
    EXPECT_EQ(CryptoHelper::EncryptInt(0x01000000, 39), static_cast<int>(0x80000000u ^ 39u));
    EXPECT_EQ(CryptoHelper::EncryptInt(0x02000000, 39), 1 ^ 39);
    // Passwords 0 and 32 both rotate by nothing, where a plain shift by the other 32 bits would be
    // undefined.
    for (int password : {1493071559, 7, 32, 0, -1, INT_MAX, INT_MIN}) {
        for (int value : {0, 1, -1, -5, 1234, INT_MIN, INT_MAX, 0x01ffffff, 0x03000000, -0x2000000}) {
            EXPECT_EQ(CryptoHelper::DecryptInt(CryptoHelper::EncryptInt(value, password), password), value)
                << value << " with " << password;
        }
    }
}
