#pragma once

#include "platform/math/Vector2.h"

#include <cstdint>

namespace Engine {

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen as the game sees it in a frame. Positions are in pixels from the screen's
// bottom-left corner, y up.
struct Touch {
    int fingerId = -1;
    Vector2 position;
    Vector2 deltaPosition;  // since the previous frame
    TouchPhase phase = TouchPhase::Canceled;
};

}  // namespace Engine
