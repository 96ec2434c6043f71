#include "ui/PlainNumber.h"

#include <charconv>

namespace Quillfen::Vorlane {

void PlainNumber::Append(std::string& out, double value) {
    // The longest fixed form of a double, that of the smallest subnormal, takes 327 characters.
    char buffer[340];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value == 0 ? 0.0 : value, std::chars_format::fixed);
    out.append(buffer, result.ptr);
}

}  // namespace Quillfen::Vorlane
