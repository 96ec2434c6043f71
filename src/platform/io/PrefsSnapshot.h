#pragma once

#include "platform/io/PrefsEntries.h"

#include <string>
#include <string_view>

namespace Engine {

// The text of the preferences file, prefs.json: a JSON object whose members are {"int": n},
// {"float": x} or {"string": s}.
class PrefsSnapshot {
public:
    // Writes `entries` into `out` (cleared first; keeps its capacity, so a save allocates nothing once
    // warm). False when some key or text was not valid UTF-8: its invalid bytes are written as U+FFFD.
    static bool Serialize(const PrefsEntries& entries, std::string& out);

    // Reads `text` into `entries`. Empty when all of it was read; else why not, with `entries`
    // holding what was readable.
    static std::string Parse(std::string_view text, PrefsEntries& entries);
};

}  // namespace Engine
