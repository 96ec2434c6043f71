#pragma once

#include <functional>
#include <map>
#include <string>
#include <variant>

namespace Engine {

// The preferences in memory: typed values by key.
using PrefsValue = std::variant<int, float, std::string>;

struct PrefsEntry {
    PrefsValue value;
    bool pending = false;  // changed since the last save
};

using PrefsEntries = std::map<std::string, PrefsEntry, std::less<>>;

}  // namespace Engine
