#pragma once

#include "platform/io/PrefsEntries.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// One frame's changes of the preferences, as the payload of a journal record: a list of operations,
// each a tag byte and its operands (lengths and numbers little-endian). Keys and texts are written as
// the preferences file writes them, invalid UTF-8 as U+FFFD, so a change reads back the same from the
// journal as from the file it is folded into.
class PrefsRecord {
public:
    // Appends to `out` (cleared first): everything deleted when `cleared`, then the `deleted` keys,
    // then the `changed` entries' values. False when some key or text was not valid UTF-8.
    static bool Encode(bool cleared, const std::vector<std::string>& deleted,
                       const std::vector<PrefsEntries::iterator>& changed, std::string& out);
    // Applies a payload to `entries`; false, with `entries` untouched, when it is malformed.
    static bool Apply(std::string_view payload, PrefsEntries& entries);
};

}  // namespace Engine
