#pragma once

#include <charconv>

namespace Engine {

// std::from_chars and std::to_chars for floating point, which some standard libraries (the web
// build's) do not have yet. Where the library has them, these are they.
class FloatText {
public:
    // As std::from_chars in the general format: no leading space or '+'; `ptr` ends the number read.
    static std::from_chars_result Parse(const char* first, const char* last, float& value);
    static std::from_chars_result Parse(const char* first, const char* last, double& value);
    // As std::to_chars(first, last, value, std::chars_format::fixed): the shortest digits that read
    // back as `value`, in fixed notation.
    static std::to_chars_result FormatFixed(char* first, char* last, double value);
};

}  // namespace Engine
