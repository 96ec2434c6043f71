/*
 * Turns input events into a picture that holds for one frame: the feeding calls change buttons,
 * axes and touches at once, the getters read them back, and EndOfFrame moves everything on to the
 * next frame. A button is a held state plus two edge flags that last until EndOfFrame. Touches
 * stay in a list in the order they began, and the feeding calls find their finger through
 * FindLiveTouch, which passes over lifted ones. A finger can therefore begin again while its
 * earlier touch is still listed.
 */
#include "platform/input/InputState.h"

#include "platform/io/Log.h"

#include <algorithm>
#include <cmath>

namespace Engine {

void InputState::Button::Press() {
    if (held) return;  // key repeat
    held = down = true;
}

void InputState::Button::Release() {
    if (!held) return;
    held = false;
    // The down flag is left alone, so a press and release within one frame shows both edges, with
    // held already false.
    up = true;
}

InputState::InputState() : axes_{{{"Horizontal"}, {"Vertical"}}} { touches_.reserve(kMaxTouches); }

// --- Keys and buttons -------------------------------------------------------------------------------

int InputState::KeyIndex(KeyCode key) {
    const int i = static_cast<int>(key);
    // None, Count and any number beyond it give -1: such a key reads as idle, and pressing it does
    // nothing.
    return i > static_cast<int>(KeyCode::None) && i < static_cast<int>(KeyCode::Count) ? i : -1;
}

const InputState::Button& InputState::Key(KeyCode key) const {
    static const Button none;
    const int i = KeyIndex(key);
    return i < 0 ? none : keys_[i];
}

void InputState::PressKey(KeyCode key) {
    if (const int i = KeyIndex(key); i >= 0) keys_[i].Press();
}

void InputState::ReleaseKey(KeyCode key) {
    if (const int i = KeyIndex(key); i >= 0) keys_[i].Release();
}

int InputState::MouseIndex(int button) const {
    if (button >= 0 && button < kMouseButtons) return button;
    // One flag serves all invalid numbers: after the first is logged, a different one goes
    // unreported.
    if (!reportedMouseButton_) {
        reportedMouseButton_ = true;
        Log::Error("Input: invalid mouse button {} (0 to {} exist)", button, kMouseButtons - 1);
    }
    return -1;
}

const InputState::Button& InputState::MouseButton(int button) const {
    static const Button none;
    const int i = MouseIndex(button);
    return i < 0 ? none : mouse_[i];
}

void InputState::PressMouseButton(int button) {
    if (const int i = MouseIndex(button); i >= 0) mouse_[i].Press();
}

void InputState::ReleaseMouseButton(int button) {
    if (const int i = MouseIndex(button); i >= 0) mouse_[i].Release();
}

// --- Axes -------------------------------------------------------------------------------------------

int InputState::AxisIndex(std::string_view name) const {
    for (size_t i = 0; i < axes_.size(); ++i)
        if (axes_[i].name == name) return static_cast<int>(i);
    // Once per name: a game reads its axes every frame.
    if (std::find(reportedAxes_.begin(), reportedAxes_.end(), name) == reportedAxes_.end()) {
        // Stores a copy, since the caller's view may not outlive the call.
        reportedAxes_.emplace_back(name);
        Log::Error("Input axis \"{}\" is not set up", name);
    }
    return -1;
}

float InputState::GetAxis(std::string_view name) const {
    const int i = AxisIndex(name);
    return i < 0 ? 0.0f : axes_[i].value;
}

void InputState::SetAxis(std::string_view name, float value) {
    const int i = AxisIndex(name);
    if (i < 0) return;
    // NaN is caught first because std::clamp would let it through: every comparison with it is
    // false.
    axes_[i].value = std::isnan(value) ? 0.0f : std::clamp(value, -1.0f, 1.0f);
}

// --- Touches ----------------------------------------------------------------------------------------

InputState::TrackedTouch* InputState::FindLiveTouch(int fingerId, const char* operation) {
    for (TrackedTouch& t : touches_) {
        const TouchPhase p = t.touch.phase;
        // A finger has at most one live entry, since BeginTouch looks for one before adding. An
        // entry with endPending still shows Began but takes no more events.
        if (t.touch.fingerId == fingerId && !t.endPending && p != TouchPhase::Ended && p != TouchPhase::Canceled)
            return &t;
    }
    if (operation) Log::Warning("Input: {} of finger {}, which is not touching", operation, fingerId);
    return nullptr;
}

void InputState::BeginTouch(int fingerId, Vector2 position) {
    if (FindLiveTouch(fingerId, nullptr)) {
        Log::Warning("Input: finger {} began again without ending; taken as a move", fingerId);
        MoveTouch(fingerId, position);
        return;
    }
    // Lifted touches count towards the limit until EndOfFrame removes them. The list thus never
    // outgrows the space reserved in the constructor.
    if (static_cast<int>(touches_.size()) >= kMaxTouches) {
        Log::Warning("Input: more than {} touches; finger {} is ignored", kMaxTouches, fingerId);
        return;
    }
    touches_.push_back({Touch{fingerId, position, Vector2::zero(), TouchPhase::Began}});
}

void InputState::MoveTouch(int fingerId, Vector2 position) {
    TrackedTouch* t = FindLiveTouch(fingerId, "a move");
    if (!t || position == t->touch.position) return;
    // A touch shows its first position when it begins; movement counts from the next frame.
    if (t->touch.phase != TouchPhase::Began) {
        // Deltas add up over the frame: moves from x 10 to 14 and then 20 show as one delta of 10.
        // A finger that returns to its start still reads Moved, with a zero delta.
        t->touch.deltaPosition += position - t->touch.position;
        t->touch.phase = TouchPhase::Moved;
    }
    t->touch.position = position;
}

void InputState::EndTouch(int fingerId, Vector2 position) { Lift(fingerId, position, TouchPhase::Ended, "an end"); }

void InputState::CancelTouch(int fingerId) { Lift(fingerId, std::nullopt, TouchPhase::Canceled, "a cancel"); }

void InputState::Lift(int fingerId, std::optional<Vector2> position, TouchPhase phase, const char* operation) {
    TrackedTouch* t = FindLiveTouch(fingerId, operation);
    if (!t) return;
    // The last move must come before endPending is set, or FindLiveTouch would no longer find the
    // finger. If it sets Moved, the phase is overwritten below while the delta stays.
    if (position) MoveTouch(fingerId, *position);
    // A tap shorter than a frame still shows its beginning before its end.
    if (t->touch.phase == TouchPhase::Began) {
        t->endPending = true;
        t->endPhase = phase;
    } else {
        t->touch.phase = phase;
    }
}

Touch InputState::GetTouch(int index) const {
    // An index is good for one frame only, as removing finished touches shifts those behind them;
    // fingerId is what identifies a finger across frames.
    if (index < 0 || index >= touchCount()) {
        Log::Error("Input.GetTouch: index {} is out of range ({} touches)", index, touchCount());
        return Touch{};
    }
    return touches_[index].touch;
}

// --- Frame ------------------------------------------------------------------------------------------

void InputState::EndOfFrame() {
    for (Button& b : keys_) b.down = b.up = false;
    for (Button& b : mouse_) b.down = b.up = false;
    // Removal comes before the loop below, which may turn a pending touch into Ended or Canceled;
    // in the other order that phase would never be seen. A quick tap reads Began in frame 1 and
    // Ended in frame 2, and is removed at the end of frame 2.
    std::erase_if(touches_, [](const TrackedTouch& t) {
        return t.touch.phase == TouchPhase::Ended || t.touch.phase == TouchPhase::Canceled;
    });
    for (TrackedTouch& t : touches_) {
        t.touch.deltaPosition = Vector2::zero();
        t.touch.phase = t.endPending ? t.endPhase : TouchPhase::Stationary;
        t.endPending = false;
    }
}

}  // namespace Engine
