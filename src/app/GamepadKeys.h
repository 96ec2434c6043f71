#pragma once

#include "platform/input/KeyCode.h"

namespace Desktop {

// What a game controller's buttons are to the controls: the d-pad is the arrow keys (steering in a
// run, moving the selection in menus), A is Enter, and B, Back and Start are the phone's back key
// (back out of a screen, or pause a run). The desktop's controllers and the browser's gamepads both
// press their keys through here.
class GamepadKeys {
public:
    enum class Button { A, B, Back, Start, DpadUp, DpadDown, DpadLeft, DpadRight };

    static Engine::KeyCode KeyFor(Button button);
};

}  // namespace Desktop
