#pragma once

#include <string>
#include <string_view>

namespace Engine {

class Md5 {
public:
    // The digest of the bytes (UTF-8 text) as 32 lowercase hex digits; empty (and a logged error) only
    // if the crypto library refuses MD5.
    static std::string Hex(std::string_view utf8);
    // The same into `out`, which keeps its capacity: allocates nothing once `out` has held a digest.
    static void Hex(std::string_view utf8, std::string& out);
};

}  // namespace Engine
