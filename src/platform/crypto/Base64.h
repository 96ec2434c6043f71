#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// Standard Base64 (RFC 4648 alphabet, '=' padding, no line breaks).
class Base64 {
public:
    static std::string Encode(std::string_view bytes);
    // nullopt for anything that is not canonical Base64: a length that is not a multiple of 4, a
    // character outside the alphabet (white space included), misplaced padding.
    static std::optional<std::string> Decode(std::string_view text);
};

}  // namespace Engine
