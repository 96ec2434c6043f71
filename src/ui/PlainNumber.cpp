#include "ui/PlainNumber.h"

#include "platform/io/FloatText.h"

#include <charconv>

namespace Quillfen::Vorlane {

void PlainNumber::Append(std::string& out, double value) {
    // The longest fixed form of a double, that of the smallest subnormal, takes 327 characters.
    char buffer[340];
    const auto result = Engine::FloatText::FormatFixed(buffer, buffer + sizeof buffer, value == 0 ? 0.0 : value);
    out.append(buffer, result.ptr);
}

}  // namespace Quillfen::Vorlane
