/*
 * Builds CLI11 validators whose functions return an empty string to accept a value and a message
 * to reject it.
 */
#include "app/CommandLineChecks.h"

#include "platform/io/FloatText.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

namespace Desktop {

CLI::Validator CommandLineChecks::Number(double min, double max) {
    const std::string range = fmt::format("{} to {}", min, max);
    // The limits are captured by value because the validator outlives this call.
    return {[min, max, range](const std::string& text) {
                double value = 0;
                const char* end = text.data() + text.size();
                const auto [stop, error] = Engine::FloatText::Parse(text.data(), end, value);
                // The number must use up the whole text, so "5x" fails. NaN would slip past both
                // range comparisons, so isfinite has to catch it.
                if (error != std::errc() || stop != end || !std::isfinite(value) || value < min || value > max)
                    return fmt::format("expected a number from {}, not {:?}", range, text);
                return std::string();
            },
            "NUMBER in " + range};
}

CLI::Validator CommandLineChecks::NotEmpty() {
    return {[](const std::string& text) { return text.empty() ? std::string("must not be empty") : std::string(); },
            "NOT EMPTY"};
}

}  // namespace Desktop
