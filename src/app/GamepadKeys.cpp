/*
 * Maps a controller button to one keyboard key through a single switch; three buttons share
 * Escape, and a value that is none of the enumerators comes out as None.
 */
#include "app/GamepadKeys.h"

namespace Desktop {

Engine::KeyCode GamepadKeys::KeyFor(Button button) {
    using Engine::KeyCode;
    switch (button) {
        case Button::A: return KeyCode::Return;
        case Button::B:
        case Button::Back:
        case Button::Start: return KeyCode::Escape;
        case Button::DpadUp: return KeyCode::UpArrow;
        case Button::DpadDown: return KeyCode::DownArrow;
        case Button::DpadLeft: return KeyCode::LeftArrow;
        case Button::DpadRight: return KeyCode::RightArrow;
    }
    return KeyCode::None;
}

}  // namespace Desktop
