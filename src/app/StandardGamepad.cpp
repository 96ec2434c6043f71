/*
 * Turns pad samples into key presses and a stick value. Apply gathers the keys that the pressed
 * buttons stand for, compares them with those held since the last sample and sends the controls
 * only the differences.
 */
#include "app/StandardGamepad.h"

#include "app/DesktopControls.h"

namespace Desktop {

std::optional<GamepadKeys::Button> StandardGamepad::ButtonAt(int index) {
    using Button = GamepadKeys::Button;
    switch (index) {
        case 0: return Button::A;
        case 1: return Button::B;
        case 8: return Button::Back;
        case 9: return Button::Start;
        case 12: return Button::DpadUp;
        case 13: return Button::DpadDown;
        case 14: return Button::DpadLeft;
        case 15: return Button::DpadRight;
        default: return std::nullopt;
    }
}

void StandardGamepad::Apply(const Sample& sample, DesktopControls& controls) {
    // Keys, not buttons: B and Start are both Escape, held while either is.
    decltype(held_) wanted;
    // Without a pad the set stays empty, so the loop below releases every key still held.
    if (sample.connected)
        for (int i = 0; i < 32; ++i)
            if (sample.buttons & (1u << i))
                if (const auto button = ButtonAt(i)) wanted.set(static_cast<size_t>(GamepadKeys::KeyFor(*button)));
    for (size_t k = 0; k < held_.size(); ++k) {
        if (held_.test(k) && !wanted.test(k)) controls.KeyUp(static_cast<Engine::KeyCode>(k));
        if (!held_.test(k) && wanted.test(k)) controls.KeyDown(static_cast<Engine::KeyCode>(k));
    }
    held_ = wanted;
    // The first sample after the last pad is gone sends a 0 to centre the stick; later ones
    // without a pad send nothing.
    if (sample.connected || connected_) controls.SetStick(sample.connected ? sample.stickX : 0);
    connected_ = sample.connected;
}

}  // namespace Desktop
