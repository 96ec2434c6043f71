/*
 * Checks the text line that stores a player's progress under a frame number: what FormatLine
 * writes, ParseLine must read back exactly, and anything that strays from that layout must be
 * refused. The line is a fixed order of names and values, separated by single spaces and ended by
 * a newline that the reader does not expect.
 */
#include "app/SavedProgress.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <string>

using Headless::SavedProgress;

namespace {

std::string Format(const SavedProgress& p, int64_t frame) {
    // FormatLine fills the buffer and answers the length, which is used here instead of a
    // terminator. kLineCapacity has to hold the longest line, such as the one with the smallest
    // int below.
    char line[SavedProgress::kLineCapacity];
    return std::string(line, p.FormatLine(frame, line));
}

TEST(SavedProgress, LinesReadBackBitForBit) {
    // The two ends of the positive float range, where a format with too few digits would lose or
    // change the value.
    const float tiny = std::numeric_limits<float>::denorm_min();
    const float big = std::numeric_limits<float>::max();
    const struct {
        int64_t frame;
        SavedProgress p;
    } cases[] = {
        {1, {}},
        {123456789012, {9999, 9999999, 57, 12, 2417.0833f, 27.127003f}},
        {7, {-3, -2147483647 - 1, 0, -1, 0.1f, 1e-7f}},  // out of range values are still read as written
        {8, {0, 0, 1, 1, tiny, big}},
    };
    for (const auto& c : cases) {
        const std::string line = Format(c.p, c.frame);
        SCOPED_TRACE(line);
        ASSERT_EQ(line.back(), '\n');
        // The newline is cut off first, because ParseLine takes the bare line.
        const auto parsed = SavedProgress::ParseLine(std::string_view(line).substr(0, line.size() - 1));
        ASSERT_TRUE(parsed);
        EXPECT_EQ(parsed->frame, c.frame);
        // Comparing bits is stricter than ==, which would let 0 and -0 pass as equal.
        EXPECT_EQ(std::bit_cast<uint32_t>(parsed->progress.record), std::bit_cast<uint32_t>(c.p.record));
        EXPECT_EQ(std::bit_cast<uint32_t>(parsed->progress.totalDistance), std::bit_cast<uint32_t>(c.p.totalDistance));
        EXPECT_TRUE(parsed->progress == c.p);
    }
}

TEST(SavedProgress, MalformedLinesAreRefused) {
    // Each entry departs from a valid line, "frame 1 gems 0 coins 0 coinsLevel 1 steeringLevel 1
    // record 0 total 0", in one way. The last one differs only by a second space after the frame
    // number, so separators are matched exactly and not skipped as loose whitespace.
    const char* cases[] = {
        "",
        "frame 1",
        "frame 1 gems 0 coins 0 coinsLevel 1 steeringLevel 1 record 0",                  // cut short
        "frame 1 gems 0 coins 0 coinsLevel 1 steeringLevel 1 record 0 total",            // number missing
        "frame 1 coins 0 gems 0 coinsLevel 1 steeringLevel 1 record 0 total 0",          // out of order
        "frame 1 gems x coins 0 coinsLevel 1 steeringLevel 1 record 0 total 0",          // not a number
        "frame 1 gems 0 coins 0 coinsLevel 1 steeringLevel 1 record 0 total 0 extra 1",  // more than written
        "frame 1 gems 0 coins 0 coinsLevel 1 steeringLevel 1 record 0 total 0.5x",
        "frame 1 gems 99999999999 coins 0 coinsLevel 1 steeringLevel 1 record 0 total 0",  // over an int
        "frame 1 gems 0 coins 0 coinsLevel 1 steeringLevel 1 record 1e99 total 0",         // over a float
        "frame 1  gems 0 coins 0 coinsLevel 1 steeringLevel 1 record 0 total 0",
    };
    for (const char* line : cases) EXPECT_FALSE(SavedProgress::ParseLine(line)) << line;
}

}  // namespace
