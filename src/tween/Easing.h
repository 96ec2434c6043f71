#pragma once

#include <cstdint>

namespace Quillfen::SimpleTween {

// The curve a tween's progress is shaped by. Stored as a 32-bit integer; any value not listed here
// behaves as EaseLinear.
enum class Easing : int32_t {
    EaseLinear = 0,
    EaseIn = 1,
    EaseOut = 2,
    EaseInOut = 3,
    EaseInBack = 4,
    EaseOutBack = 5,
    EaseKick = 6,
};

}  // namespace Quillfen::SimpleTween
