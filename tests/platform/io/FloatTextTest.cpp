/*
 * Checks FormatFixed and Parse against tables of results that std::to_chars and std::from_chars
 * give for the same input. Formatting goes through Fixed, which turns the written character range
 * into a string; parsing runs each text once as double and once as float. Both functions report
 * through a pointer and an error code, so the tests look at how far a call got as well as at its
 * value.
 */
#include "platform/io/FloatText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <string_view>

namespace {

// 400 characters hold any finite double in fixed notation: the largest has 309 digits before the
// point, the smallest about 324 after it. No terminator is written, so the string is built from
// the range up to result.ptr.
std::string Fixed(double value) {
    char buffer[400];
    const auto result = Engine::FloatText::FormatFixed(buffer, buffer + sizeof buffer, value);
    EXPECT_EQ(result.ec, std::errc());
    return std::string(buffer, result.ptr);
}

}  // namespace

// The web build has its own implementation of these; both must write and read what std's do.
TEST(FloatText, FixedIsTheShortestTextThatReadsBack) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.0, "0"},         {1.0, "1"},           {-2.5, "-2.5"},       {0.1, "0.1"},
        {123.0, "123"},     {1e21, "1000000000000000000000"},         {0.000125, "0.000125"},
        {2628.14892578125, "2628.14892578125"}, {1.0 / 3.0, "0.3333333333333333"},
        {static_cast<double>(0.1f), "0.10000000149011612"},
    };
    for (const auto& c : cases) EXPECT_EQ(Fixed(c.value), c.text) << c.value;
    EXPECT_EQ(Fixed(std::numeric_limits<double>::infinity()), "inf");
}

TEST(FloatText, FixedRefusesABufferTooSmall) {
    char buffer[3];
    // 1234.5 takes six characters and the buffer has three.
    const auto result = Engine::FloatText::FormatFixed(buffer, buffer + sizeof buffer, 1234.5);
    EXPECT_EQ(result.ec, std::errc::value_too_large);
}

TEST(FloatText, ParseReadsAsFromCharsDoes) {
    const struct {
        std::string_view text;
        std::errc error;
        size_t read;  // characters taken
        double value;
    } cases[] = {
        {"1.5", std::errc(), 3, 1.5},
        {"-0.25x", std::errc(), 5, -0.25},
        {"2e3", std::errc(), 3, 2000},
        {"10", std::errc(), 2, 10},
        {"0x10", std::errc(), 1, 0},  // no hexadecimal in the general format
        {"+1", std::errc::invalid_argument, 0, 0},
        {" 1", std::errc::invalid_argument, 0, 0},
        {"", std::errc::invalid_argument, 0, 0},
        {"abc", std::errc::invalid_argument, 0, 0},
        {"1e999", std::errc::result_out_of_range, 5, 0},
    };
    for (const auto& c : cases) {
        // No case parses to -7, so a value left untouched can be told from one written.
        double d = -7;
        const auto rd = Engine::FloatText::Parse(c.text.data(), c.text.data() + c.text.size(), d);
        EXPECT_EQ(rd.ec, c.error) << c.text;
        // An out-of-range number is still taken whole, so "1e999" fails with the pointer moved by
        // 5; invalid input leaves it at the start.
        EXPECT_EQ(static_cast<size_t>(rd.ptr - c.text.data()), c.read) << c.text;
        if (c.error == std::errc()) { EXPECT_EQ(d, c.value) << c.text; }
        if (c.error != std::errc()) {
            EXPECT_EQ(d, -7) << c.text << ": a failed read leaves the value";
        }
        float f = -7;
        const auto rf = Engine::FloatText::Parse(c.text.data(), c.text.data() + c.text.size(), f);
        EXPECT_EQ(rf.ec, c.error) << c.text;
        if (c.error == std::errc()) { EXPECT_EQ(f, static_cast<float>(c.value)) << c.text; }
    }
}
