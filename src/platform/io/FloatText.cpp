/*
 * Reads and writes floating-point numbers through the standard library where it has the functions,
 * and otherwise through strtof, strtod and snprintf. In the second case both Parse overloads go
 * through ParseNumber, which turns away what std::from_chars would not take before ReadTerminated
 * hands a terminated copy to the C function. FormatFixed searches for the shortest digits that
 * read back as the value, then places the point itself. The text range is passed as two pointers
 * and need not end in a null.
 */
#include "platform/io/FloatText.h"

#if !defined(__cpp_lib_to_chars)
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>
#endif

namespace Engine {

#if defined(__cpp_lib_to_chars)

std::from_chars_result FloatText::Parse(const char* first, const char* last, float& value) {
    return std::from_chars(first, last, value);
}

std::from_chars_result FloatText::Parse(const char* first, const char* last, double& value) {
    return std::from_chars(first, last, value);
}

std::to_chars_result FloatText::FormatFixed(char* first, char* last, double value) {
    return std::to_chars(first, last, value, std::chars_format::fixed);
}

#else

namespace {

// strtod needs a terminated text; numbers are short, so a buffer on the stack nearly always does.
template <class Number>
Number ReadTerminated(const char* first, const char* last, char** end, std::string& spill) {
    const size_t size = static_cast<size_t>(last - first);
    char buffer[128];
    const char* text = buffer;
    // Strictly less, so the terminator still fits: up to 127 characters stay on the stack, and
    // longer text goes to the caller's `spill`.
    if (size < sizeof buffer) {
        std::memcpy(buffer, first, size);
        buffer[size] = '\0';
    } else {
        spill.assign(first, last);
        text = spill.c_str();
    }
    char* stop = nullptr;
    // The C functions set errno on failure but do not clear it on success, and ParseNumber reads
    // it after this returns.
    errno = 0;
    Number value = 0;
    if constexpr (std::is_same_v<Number, float>)
        value = std::strtof(text, &stop);
    else
        value = std::strtod(text, &stop);
    *end = const_cast<char*>(first) + (stop - text);
    return value;
}

template <class Number>
std::from_chars_result ParseNumber(const char* first, const char* last, Number& value) {
    // strtod would also take leading space, a '+' and hexadecimal; std::from_chars takes none of them.
    if (first == last || *first == '+' || *first == ' ' || (*first >= '\t' && *first <= '\r'))
        return {first, std::errc::invalid_argument};
    const char* digits = *first == '-' ? first + 1 : first;
    // Cutting the text after the zero keeps strtod from reading hexadecimal: "-0x1F" gives -0,
    // with the end at the 'x'.
    if (last - digits >= 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) last = digits + 1;
    std::string spill;
    char* end = nullptr;
    const Number read = ReadTerminated<Number>(first, last, &end, spill);
    if (end == first) return {first, std::errc::invalid_argument};
    // `value` keeps what it held, while the end still lies past the number, so a caller can skip
    // it.
    if (errno == ERANGE) return {end, std::errc::result_out_of_range};
    value = read;
    return {end, std::errc()};
}

}  // namespace

std::from_chars_result FloatText::Parse(const char* first, const char* last, float& value) {
    return ParseNumber(first, last, value);
}

std::from_chars_result FloatText::Parse(const char* first, const char* last, double& value) {
    return ParseNumber(first, last, value);
}

std::to_chars_result FloatText::FormatFixed(char* first, char* last, double value) {
    char digits[32];
    // Infinity and NaN have no digits to search for; snprintf spells them out.
    if (!std::isfinite(value)) {
        const int n = std::snprintf(digits, sizeof digits, "%f", value);
        if (n > last - first) return {last, std::errc::value_too_large};
        std::memcpy(first, digits, static_cast<size_t>(n));
        return {first + n, std::errc()};
    }
    // The fewest significant digits that read back as the value, then laid out without an exponent.
    int exponent = 0;
    size_t count = 0;
    // Tries 1 to 17 significant digits. 12.5 fails as 1 and 2 digits and passes as "1.25e+01",
    // leaving the digits "125" and exponent 1. The 17th needs no check, since 17 digits identify
    // every double.
    for (int precision = 0; precision < 17; ++precision) {
        char scientific[40];
        std::snprintf(scientific, sizeof scientific, "%.*e", precision, std::fabs(value));
        if (precision < 16 && std::strtod(scientific, nullptr) != std::fabs(value)) continue;
        count = 0;
        const char* c = scientific;
        for (; *c != 'e'; ++c)
            if (*c != '.') digits[count++] = *c;
        exponent = std::atoi(c + 1);
        break;
    }
    while (count > 1 && digits[count - 1] == '0' && static_cast<int>(count) - 1 > exponent) --count;
    // Sign, "0." and zeros, the digits, and zeros: at most 330 characters for a double.
    char out[340];
    size_t n = 0;
    auto put = [&](char c, size_t times) {
        for (size_t i = 0; i < times; ++i) out[n++] = c;
    };
    if (std::signbit(value)) put('-', 1);
    // Exponent 1 with "125" gives 2, so "12.5"; exponent -3 gives -2, so "0." and two zeros come
    // first: "0.00125". For 1500, "15" with exponent 3 gives 4, and two zeros follow the digits.
    const int whole = exponent + 1;  // digits before the point
    if (whole <= 0) {
        put('0', 1);
        put('.', 1);
        put('0', static_cast<size_t>(-whole));
        for (size_t i = 0; i < count; ++i) put(digits[i], 1);
    } else {
        for (size_t i = 0; i < count; ++i) {
            if (static_cast<int>(i) == whole) put('.', 1);
            put(digits[i], 1);
        }
        if (static_cast<size_t>(whole) > count) put('0', static_cast<size_t>(whole) - count);
    }
    // Checked before copying, so a buffer that is too small is left untouched.
    if (n > static_cast<size_t>(last - first)) return {last, std::errc::value_too_large};
    std::memcpy(first, out, n);
    return {first + n, std::errc()};
}

#endif

}  // namespace Engine
