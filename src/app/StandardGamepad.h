#pragma once

#include "app/GamepadKeys.h"
#include "platform/input/KeyCode.h"

#include <bitset>
#include <cstdint>
#include <optional>

namespace Desktop {

class DesktopControls;

// The browser's gamepads in the Gamepad API's standard layout, sampled once a frame and fed to the
// controls as the desktop's controllers are: buttons press and release their keys (GamepadKeys), the
// left stick's x is the controls' stick. Pads come and go at any time; the last one gone lets go of
// everything the pads held.
class StandardGamepad {
public:
    struct Sample {
        bool connected = false;  // at least one pad
        uint32_t buttons = 0;    // bit i: button i of the standard layout pressed, on any pad
        float stickX = 0;        // axis 0, -1 (left) to 1
    };

    // The button at an index of the standard layout; empty for the buttons the game does not use.
    static std::optional<GamepadKeys::Button> ButtonAt(int index);

    // Presses the keys of buttons newly down and releases those of buttons let go since the last sample.
    void Apply(const Sample& sample, DesktopControls& controls);

private:
    std::bitset<static_cast<size_t>(Engine::KeyCode::Count)> held_;  // keys the pads hold down
    bool connected_ = false;
};

}  // namespace Desktop
