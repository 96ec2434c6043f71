#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Engine {

// Checks of UTF-8 text for what the game writes to disk.
class Utf8 {
public:
    // Length of the well-formed UTF-8 sequence at the start of `s` (not empty), or 0.
    static size_t SequenceLength(std::string_view s);
    // Appends `s` with every byte that is not part of a well-formed sequence as U+FFFD; false when
    // something had to be replaced.
    static bool AppendReplacingInvalid(std::string& out, std::string_view s);
};

}  // namespace Engine
