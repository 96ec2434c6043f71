/*
 * Turns device events into the game's input state and UI actions. Key and pointer calls reach the
 * current world's input state at once, while the horizontal axis is worked out in BeginFrame from
 * the held keys and the stick. Presses and releases are paired: a release without a recorded press
 * is ignored, and a pointer press remembers the UI object under it so that the release can tell
 * whether it was a click.
 */
#include "app/DesktopControls.h"

#include "app/UiNavigator.h"
#include "app/UiText.h"
#include "platform/core/World.h"
#include "platform/io/Application.h"
#include "platform/ui/BackKeyHandler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiRaycaster.h"

#include <algorithm>
#include <cmath>

namespace Desktop {

using Engine::KeyCode;

// Looked up on every call, so input follows whichever world is current.
Engine::InputState& DesktopControls::Input() { return Engine::World::Current().Get<Engine::InputState>(); }

void DesktopControls::KeyDown(KeyCode key) {
    // None and Count are turned away first, because the bitset test in IsHeld would throw for
    // Count. Repeats of a held key also stop here, so holding Enter submits once.
    if (key == KeyCode::None || key == KeyCode::Count || IsHeld(key)) return;
    held_.set(static_cast<size_t>(key));
    // An overlay that answers the back key takes the whole press: the game sees neither its down nor
    // its up (it acts on the up).
    if (key == KeyCode::Escape && Engine::BackKeyHandler::Consume()) {
        backTaken_ = true;
        return;
    }
    Input().PressKey(key);
    switch (key) {
        case KeyCode::F11: fullscreenToggle_ = true; break;
        case KeyCode::Return:
        case KeyCode::Space: UiNavigator::Submit(); break;
        case KeyCode::UpArrow: UiNavigator::Move(UiNavigator::Direction::Up); break;
        case KeyCode::DownArrow: UiNavigator::Move(UiNavigator::Direction::Down); break;
        case KeyCode::LeftArrow: UiNavigator::Move(UiNavigator::Direction::Left); break;
        case KeyCode::RightArrow: UiNavigator::Move(UiNavigator::Direction::Right); break;
        default: break;
    }
}

void DesktopControls::KeyUp(KeyCode key) {
    if (key == KeyCode::None || key == KeyCode::Count || !IsHeld(key)) return;
    held_.reset(static_cast<size_t>(key));
    // The flag decides, not the overlay's present state, so the release stays hidden from the game
    // even when the overlay has closed in the meantime.
    if (key == KeyCode::Escape && backTaken_) {
        backTaken_ = false;
        return;
    }
    Input().ReleaseKey(key);
}

void DesktopControls::SetStick(float x) {
    const float magnitude = std::fabs(x);
    // The range beyond the dead zone is stretched back to 0..1, so the value does not jump at the
    // edge: 0.2 gives 0, 0.6 gives 0.5 and -0.6 gives -0.5.
    stick_ = magnitude < kStickDeadZone ? 0.0f : std::copysign((magnitude - kStickDeadZone) / (1 - kStickDeadZone), x);
    stick_ = std::clamp(stick_, -1.0f, 1.0f);
}

void DesktopControls::PointerDown(int pointer, Engine::Vector2 pixels) {
    if (pointer < 0 || pointer >= kMaxPointers) return;
    // A second press of a pointer that is already down counts as a move and keeps the object first
    // pressed.
    if (IsPointerDown(pointer)) {
        PointerMove(pointer, pixels);
        return;
    }
    down_.set(static_cast<size_t>(pointer));
    Engine::InputState& input = Input();
    input.BeginTouch(pointer, pixels);
    if (pointer == kMouse) {
        input.SetMousePosition(pixels);
        input.PressMouseButton(0);
    }
    // Touches are stored in pixels, but UI hit tests work in canvas units.
    pressed_[static_cast<size_t>(pointer)] = Engine::UiRaycaster::Raycast(layout_.ToCanvas(pixels));
}

void DesktopControls::PointerMove(int pointer, Engine::Vector2 pixels) {
    if (!IsPointerDown(pointer)) return;
    Input().MoveTouch(pointer, pixels);
    if (pointer == kMouse) Input().SetMousePosition(pixels);
}

void DesktopControls::PointerUp(int pointer, Engine::Vector2 pixels) {
    if (!IsPointerDown(pointer)) return;
    down_.reset(static_cast<size_t>(pointer));
    Engine::InputState& input = Input();
    input.EndTouch(pointer, pixels);
    if (pointer == kMouse) {
        input.SetMousePosition(pixels);
        input.ReleaseMouseButton(0);
    }
    // A click lands where it was pressed and released on the same control, as on a phone.
    auto& pressed = pressed_[static_cast<size_t>(pointer)];
    const Engine::Vector2 canvasPoint = layout_.ToCanvas(pixels);
    if (pressed && Engine::UiRaycaster::Raycast(canvasPoint) == pressed.get()) {
        Engine::UiRaycaster::TextPicker picker;
        if (texts_)
            picker = [this](const Engine::Text& text, Engine::Vector2 point) {
                return texts_->CharacterAt(text, point, layout_.pixelsPerUnit());
            };
        Engine::UiRaycaster::Click(canvasPoint, picker);
    }
    pressed = nullptr;
}

void DesktopControls::PointerCancel(int pointer) {
    if (!IsPointerDown(pointer)) return;
    down_.reset(static_cast<size_t>(pointer));
    Input().CancelTouch(pointer);
    if (pointer == kMouse) Input().ReleaseMouseButton(0);
    pressed_[static_cast<size_t>(pointer)] = nullptr;
}

void DesktopControls::MouseMove(Engine::Vector2 pixels) { Input().SetMousePosition(pixels); }

void DesktopControls::Tap(const Engine::GameObject& target) {
    const auto* rect = target.GetComponent<Engine::RectTransform>();
    // Without a rectangle there is no place on the canvas to tap, so nothing happens.
    if (!rect) return;
    const Engine::Vector2 pixels = layout_.ToPixels(rect->GetCanvasRect().center());
    PointerDown(kMouse, pixels);
    PointerUp(kMouse, pixels);
}

float DesktopControls::KeysTarget() const {
    const bool left = IsHeld(KeyCode::LeftArrow) || IsHeld(KeyCode::A);
    const bool right = IsHeld(KeyCode::RightArrow) || IsHeld(KeyCode::D);
    // Opposite keys held together cancel out to 0.
    return (right ? 1.0f : 0.0f) - (left ? 1.0f : 0.0f);
}

void DesktopControls::BeginFrame(float realDeltaSeconds) {
    const float target = KeysTarget();
    // Starting a reversal from 0 halves its time: full right to full left takes a third of a
    // second, not two thirds.
    if (target != 0 && keysAxis_ != 0 && (target > 0) != (keysAxis_ > 0)) keysAxis_ = 0;
    const float step = kAxisSensitivity * std::max(realDeltaSeconds, 0.0f);
    // At 60 frames per second the step is 0.05, so a full axis takes twenty frames; min and max
    // keep it from overshooting the target.
    keysAxis_ = keysAxis_ < target ? std::min(keysAxis_ + step, target) : std::max(keysAxis_ - step, target);
    // The stick is added after the smoothing, so it acts at once.
    axis_ = std::clamp(keysAxis_ + stick_, -1.0f, 1.0f);

    Engine::InputState& input = Input();
    input.SetAxis("Horizontal", axis_);
    if (Engine::Application::isMobilePlatform()) {
        // A phone held tilted towards the player, rolled sideways by the axis.
        const float x = axis_ * kTiltAtFullAxis;
        // The z part fills the vector up to length 1, with 0.36 being 0.6 squared: at full axis x
        // is 0.15 and z about -0.786.
        input.SetAcceleration({x, -0.6f, -std::sqrt(std::max(0.0f, 1 - 0.36f - x * x))});
    }
}

bool DesktopControls::TakeFullscreenToggle() {
    const bool toggle = fullscreenToggle_;
    fullscreenToggle_ = false;
    return toggle;
}

}  // namespace Desktop
