#pragma once

#include <string>

namespace Quillfen::Vorlane {

// Numbers as the player reads them: plain digits at any magnitude, never an exponent.
class PlainNumber {
public:
    // Appends `value` in the shortest decimal form that reads back as it, without trailing zeros:
    // 123.4 → "123.4", 1e5 → "100000", -0 → "0". Rounding is the caller's. No allocation while `out`
    // has room.
    static void Append(std::string& out, double value);
};

}  // namespace Quillfen::Vorlane
