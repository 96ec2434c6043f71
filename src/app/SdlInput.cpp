/*
 * Translates SDL events into calls on the desktop controls. Handle converts positions to pixels
 * counted from the lower-left corner, keys to key codes by name, and controller buttons to the
 * keys GamepadKeys assigns them. Fingers are given pointer slots by PointerFor, held from touch to
 * lift, with slot 0 kept for the mouse. Opened controllers are owned here and closed on removal or
 * destruction. ReleaseAll drops whatever is held and forgets the fingers.
 */
#include "app/SdlInput.h"

#include "app/GamepadKeys.h"
#include "app/KeyNames.h"
#include "app/Window.h"
#include "platform/io/Log.h"

#include <algorithm>

namespace Desktop {
namespace {

using Engine::KeyCode;

// SDL's controller buttons that the game uses.
std::optional<GamepadKeys::Button> ControllerButton(Uint8 button) {
    using Button = GamepadKeys::Button;
    // A button outside this list gives nullopt, and Handle then consumes the event without
    // pressing anything.
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return Button::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return Button::DpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return Button::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return Button::DpadRight;
        case SDL_CONTROLLER_BUTTON_A: return Button::A;
        case SDL_CONTROLLER_BUTTON_B: return Button::B;
        case SDL_CONTROLLER_BUTTON_BACK: return Button::Back;
        case SDL_CONTROLLER_BUTTON_START: return Button::Start;
        default: return std::nullopt;
    }
}

}  // namespace

SdlInput::SdlInput() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Engine::Log::Info("Input: no game controller support ({})", SDL_GetError());
        return;
    }
    // Touches arrive as fingers; the mouse events SDL copies from them would count them twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    for (int i = 0; i < SDL_NumJoysticks(); ++i) OpenController(i);
}

SdlInput::~SdlInput() {
    // Controllers are closed while their subsystem is still running; quitting it first would leave
    // these handles dangling.
    for (SDL_GameController* c : controllers_) SDL_GameControllerClose(c);
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlInput::OpenController(int deviceIndex) {
    // Joysticks for which SDL has no controller mapping are ignored.
    if (!SDL_IsGameController(deviceIndex)) return;
    if (SDL_GameController* c = SDL_GameControllerOpen(deviceIndex)) {
        controllers_.push_back(c);
        Engine::Log::Info("Input: game controller {}", SDL_GameControllerName(c) ? SDL_GameControllerName(c) : "(unnamed)");
    }
}

int SdlInput::PointerFor(SDL_FingerID finger, bool allocate) {
    // The used flag is tested along with the id because a lifted finger's id stays in its slot.
    for (size_t i = 1; i < fingers_.size(); ++i)
        if (fingerUsed_[i] && fingers_[i] == finger) return static_cast<int>(i);
    if (!allocate) return -1;
    // A new finger takes the lowest free slot. With all of them taken the result is -1, and Handle
    // drops that finger's touch; its later motion and lift find no slot either.
    for (size_t i = 1; i < fingers_.size(); ++i)
        if (!fingerUsed_[i]) {
            fingerUsed_[i] = true;
            fingers_[i] = finger;
            return static_cast<int>(i);
        }
    return -1;
}

bool SdlInput::Handle(const SDL_Event& e, const Window& window, DesktopControls& controls) {
    const float w = static_cast<float>(window.pixelWidth()), h = static_cast<float>(window.pixelHeight());
    auto mousePixels = [&](int x, int y) {
        // SDL gives the mouse in window points from the top. At a scale of 2 and a height of 1200
        // pixels, (100, 50) becomes (200, 1100).
        return Engine::Vector2{static_cast<float>(x) * window.pointScaleX(), h - static_cast<float>(y) * window.pointScaleY()};
    };
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeat would otherwise reach the controls as further presses of a key already
            // down.
            if (e.key.repeat) return true;
            const auto key = KeyNames::Parse(SDL_GetKeyName(e.key.keysym.sym));
            if (!key) return true;
            if (e.type == SDL_KEYDOWN)
                controls.KeyDown(*key);
            else
                controls.KeyUp(*key);
            return true;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
            lastPosition_[0] = mousePixels(e.motion.x, e.motion.y);
            // With the left button held, motion is a drag of the mouse pointer; without it, it is
            // plain hovering.
            if (e.motion.state & SDL_BUTTON_LMASK)
                controls.PointerMove(DesktopControls::kMouse, lastPosition_[0]);
            else
                controls.MouseMove(lastPosition_[0]);
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
            lastPosition_[0] = mousePixels(e.button.x, e.button.y);
            if (e.type == SDL_MOUSEBUTTONDOWN)
                controls.PointerDown(DesktopControls::kMouse, lastPosition_[0]);
            else
                controls.PointerUp(DesktopControls::kMouse, lastPosition_[0]);
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Only a touch going down may claim a slot, so motion or a lift from an unknown finger
            // is ignored.
            const int pointer = PointerFor(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (pointer < 0) return true;
            // Finger positions are fractions of the window from the top: at 1000 x 600 pixels,
            // (0.5, 0.25) becomes (500, 450).
            const Engine::Vector2 p{e.tfinger.x * w, (1 - e.tfinger.y) * h};
            lastPosition_[static_cast<size_t>(pointer)] = p;
            if (e.type == SDL_FINGERDOWN) {
                controls.PointerDown(pointer, p);
            } else if (e.type == SDL_FINGERMOTION) {
                controls.PointerMove(pointer, p);
            } else {
                controls.PointerUp(pointer, p);
                // The slot is given back only after the lift has been reported under its number.
                fingerUsed_[static_cast<size_t>(pointer)] = false;
            }
            return true;
        }
        case SDL_CONTROLLERDEVICEADDED: OpenController(e.cdevice.which); return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            std::erase_if(controllers_, [&](SDL_GameController* c) {
                // The removal event carries an instance id, whereas the added event above carries
                // a device index, so the handle has to be found by its joystick's id.
                if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) != e.cdevice.which) return false;
                SDL_GameControllerClose(c);
                // An unplugged controller sends no more axis events, so a stick left tilted would
                // keep steering.
                controls.SetStick(0);
                return true;
            });
            return true;
        case SDL_CONTROLLERAXISMOTION:
            // The axis reaches 32767 at full right, which becomes 1; a reading of 16384 becomes
            // about 0.5.
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) controls.SetStick(static_cast<float>(e.caxis.value) / 32767.0f);
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (const auto button = ControllerButton(e.cbutton.button)) {
                if (e.type == SDL_CONTROLLERBUTTONDOWN)
                    controls.KeyDown(GamepadKeys::KeyFor(*button));
                else
                    controls.KeyUp(GamepadKeys::KeyFor(*button));
            }
            return true;
        default: return false;
    }
}

void SdlInput::ReleaseAll(DesktopControls& controls) {
    // Only keys the controls report as held are released, so no key gets a release without a
    // press. The loop starts at 1, passing over the key code with value 0.
    for (size_t k = 1; k < static_cast<size_t>(KeyCode::Count); ++k)
        if (controls.IsHeld(static_cast<KeyCode>(k))) controls.KeyUp(static_cast<KeyCode>(k));
    for (size_t i = 0; i < fingers_.size(); ++i) {
        // Pointers are cancelled, not lifted at a position, and the mouse's slot 0 is included.
        // With its slot cleared, a finger still on the screen has its motion and lift ignored
        // until it touches down again.
        controls.PointerCancel(static_cast<int>(i));
        fingerUsed_[i] = false;
    }
    controls.SetStick(0);
}

}  // namespace Desktop
