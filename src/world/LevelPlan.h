#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Quillfen::Vorlane {

// One line of the levels file: multiplier "|" comma-separated section numbers.
struct LevelPlan {
    float multiplier = 1;
    std::vector<int> entries;

    // The plan of a line, or none with `error` saying what is wrong. A line is playable only with a
    // positive multiplier and at least one section number, each 1 or more: anything else would leave
    // the vehicle standing, reach a section that does not exist, or divide the progress by zero.
    static std::optional<LevelPlan> Parse(std::string_view line, std::string& error);
};

}  // namespace Quillfen::Vorlane
