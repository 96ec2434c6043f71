#pragma once

#include "platform/input/KeyCode.h"
#include "platform/input/Touch.h"
#include "platform/math/Vector3.h"

#include <string_view>

namespace Engine {

// The current world's input, as the game reads it (see InputState for what each value means).
// Without a world everything reads as untouched.
class Input {
public:
    static float GetAxis(std::string_view axisName);
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static int touchCount();
    static Touch GetTouch(int index);
    static Vector3 acceleration();  // in g; (0, 0, -1) lying flat
    static Vector3 mousePosition();  // pixels from the bottom-left corner, z 0
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
};

}  // namespace Engine
