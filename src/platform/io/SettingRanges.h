#pragma once

#include <span>
#include <string_view>

namespace Engine {

// The range of every numeric setting of settings.json. A value outside its range is refused when the
// file is read (a logged error), so the caller's default is used; an integer setting also has to be
// a whole number, which Settings checks when it is asked.
struct SettingRange {
    std::string_view key;
    double min;
    double max;
};

class SettingRanges {
public:
    static std::span<const SettingRange> All();
    // Null for a key without a range: not a numeric setting.
    static const SettingRange* Find(std::string_view key);
};

}  // namespace Engine
