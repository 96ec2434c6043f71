#pragma once

#include "platform/input/KeyCode.h"

#include <optional>
#include <string_view>

namespace Desktop {

// Key names as scripts write them and as SDL reports them ("Left", "Return", "A", "Left Shift",
// "F11"): case and spaces do not matter, and a few aliases ("Enter", "Esc") are understood.
class KeyNames {
public:
    static std::optional<Engine::KeyCode> Parse(std::string_view name);
    // The canonical name ("Left", "Return", "LeftShift"); empty for None and Count.
    static std::string_view Name(Engine::KeyCode key);
};

}  // namespace Desktop
