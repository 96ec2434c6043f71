#pragma once

#include "app/CanvasLayout.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/input/InputState.h"
#include "platform/input/KeyCode.h"
#include "platform/math/Vector2.h"

#include <array>
#include <bitset>

namespace Desktop {

class UiText;

// Keyboard, mouse, touch and game controller, as the game and its UI see them. Every device (and the
// input script) goes through here: keys feed the input model and the "Horizontal" axis, the arrows
// and Enter drive the UI selection, Escape goes to an overlay that answers the back key (otherwise
// to the game), pointers become touches and click buttons, and on a "mobile" desktop the axis also
// tilts the emulated phone. Feed it between frames, then call BeginFrame before the world's update.
class DesktopControls {
public:
    static constexpr int kMouse = 0;  // pointer id of the mouse; fingers use 1 and up
    static constexpr int kMaxPointers = Engine::InputState::kMaxTouches;
    // How far the emulated phone tilts sideways (in g) at a full axis: with the game's default
    // sensitivity of 8 this steers a little harder than the keyboard does.
    static constexpr float kTiltAtFullAxis = 0.15f;
    // A phone engine's keyboard axis: it moves towards the keys' value at this rate per second and
    // snaps to 0 when the direction reverses.
    static constexpr float kAxisSensitivity = 3;
    static constexpr float kStickDeadZone = 0.2f;

    // Held keys and pointers pressed, not yet applied.
    void KeyDown(Engine::KeyCode key);
    void KeyUp(Engine::KeyCode key);
    // A controller stick's x in -1..1; the dead zone is applied here.
    void SetStick(float x);

    // Positions in pixels from the window's lower-left corner.
    void PointerDown(int pointer, Engine::Vector2 pixels);
    void PointerMove(int pointer, Engine::Vector2 pixels);
    void PointerUp(int pointer, Engine::Vector2 pixels);
    // The pointer is lost (the window went to the background): the touch is cancelled, nothing clicked.
    void PointerCancel(int pointer);
    void MouseMove(Engine::Vector2 pixels);
    // A tap on the centre of a UI object: the pointer pressed and released there at once, through
    // the same hit path as a finger or the mouse, so it presses whatever the player would hit there.
    void Tap(const Engine::GameObject& target);

    // The window's canvas mapping, for clicks.
    void SetLayout(const CanvasLayout& layout) { layout_ = layout; }
    // The text engine that sets the UI's texts, so that a click on a text finds the character under it
    // (its links); without one, text clicks carry no character.
    void SetTexts(UiText* texts) { texts_ = texts; }

    // Writes the axis (and the tilt on a mobile platform) for the coming frame.
    void BeginFrame(float realDeltaSeconds);

    float horizontal() const { return axis_; }
    bool IsHeld(Engine::KeyCode key) const { return held_.test(static_cast<size_t>(key)); }
    bool IsPointerDown(int pointer) const {
        return pointer >= 0 && pointer < kMaxPointers && down_.test(static_cast<size_t>(pointer));
    }
    // True once after F11 was pressed.
    bool TakeFullscreenToggle();

private:
    static Engine::InputState& Input();
    float KeysTarget() const;

    std::bitset<static_cast<size_t>(Engine::KeyCode::Count)> held_;
    std::bitset<kMaxPointers> down_;
    std::array<Engine::Ref<Engine::GameObject>, kMaxPointers> pressed_{};  // UI object under each pointer's press
    CanvasLayout layout_{{1080, 1920}, 1080, 1920};
    UiText* texts_ = nullptr;
    float keysAxis_ = 0;
    float stick_ = 0;
    float axis_ = 0;
    bool fullscreenToggle_ = false;
    bool backTaken_ = false;  // the held Escape went to an overlay
};

}  // namespace Desktop
