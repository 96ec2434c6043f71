#pragma once

#include <CLI/CLI.hpp>

namespace Desktop {

// Checks of command-line values that CLI11's own let through: its ranges take "nan" (no comparison
// with it fails) and its number checks take any size. The parser's message names the flag.
class CommandLineChecks {
public:
    // A finite number from `min` to `max`.
    static CLI::Validator Number(double min, double max);
    // Anything but the empty text, which would otherwise stand for "not given".
    static CLI::Validator NotEmpty();
};

}  // namespace Desktop
