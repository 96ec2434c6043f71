#pragma once

#include "platform/core/WorldSystem.h"
#include "platform/input/KeyCode.h"
#include "platform/input/Touch.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// The world's input as the game reads it through Input, fed by the front ends and tests between frames
// (before World::Update). Presses and releases show for one frame: the frame loop clears them at the
// end of the frame. Touches follow a phone's phases: Began for one frame, then Stationary or Moved,
// Ended (or Canceled) for one frame, then gone. Main thread only.
class InputState : public WorldSystem {
public:
    static constexpr int kMaxTouches = 10;
    static constexpr int kMouseButtons = 3;  // 0 left, 1 right, 2 middle

    InputState();

    // --- Feeding ------------------------------------------------------------------------------------
    void PressKey(KeyCode key);
    void ReleaseKey(KeyCode key);
    // The axes are "Horizontal" and "Vertical", -1..1 (clamped).
    void SetAxis(std::string_view name, float value);
    void BeginTouch(int fingerId, Vector2 position);
    void MoveTouch(int fingerId, Vector2 position);
    void EndTouch(int fingerId, Vector2 position);
    void CancelTouch(int fingerId);
    void SetAcceleration(Vector3 g) { acceleration_ = g; }
    void SetMousePosition(Vector2 pixels) { mousePosition_ = {pixels.x, pixels.y, 0}; }
    void PressMouseButton(int button);
    void ReleaseMouseButton(int button);

    // --- Reading ------------------------------------------------------------------------------------
    // An axis that does not exist reads 0, with an error logged the first time.
    float GetAxis(std::string_view name) const;
    bool GetKey(KeyCode key) const { return Key(key).held; }
    bool GetKeyDown(KeyCode key) const { return Key(key).down; }
    bool GetKeyUp(KeyCode key) const { return Key(key).up; }
    int touchCount() const { return static_cast<int>(touches_.size()); }
    Touch GetTouch(int index) const;  // out of range: an error and a Canceled touch with fingerId -1
    Vector3 acceleration() const { return acceleration_; }
    Vector3 mousePosition() const { return mousePosition_; }
    // An invalid button reads false, with an error logged the first time.
    bool GetMouseButton(int button) const { return MouseButton(button).held; }
    bool GetMouseButtonDown(int button) const { return MouseButton(button).down; }
    bool GetMouseButtonUp(int button) const { return MouseButton(button).up; }

    void EndOfFrame() override;

private:
    struct Button {
        bool held = false;
        bool down = false;  // pressed since the last end of frame
        bool up = false;    // released since the last end of frame
        void Press();
        void Release();
    };
    struct Axis {
        std::string_view name;
        float value = 0;
    };
    struct TrackedTouch {
        Touch touch;
        bool endPending = false;  // lifted before the frame that shows it beginning
        TouchPhase endPhase = TouchPhase::Ended;
    };

    static int KeyIndex(KeyCode key);  // -1 when not a key
    const Button& Key(KeyCode key) const;
    int MouseIndex(int button) const;  // -1 when invalid
    const Button& MouseButton(int button) const;
    int AxisIndex(std::string_view name) const;  // -1 (and an error the first time) when unknown
    TrackedTouch* FindLiveTouch(int fingerId, const char* operation);
    void Lift(int fingerId, std::optional<Vector2> position, TouchPhase phase, const char* operation);

    std::array<Button, static_cast<size_t>(KeyCode::Count)> keys_{};
    std::array<Button, kMouseButtons> mouse_{};
    std::array<Axis, 2> axes_;
    mutable std::vector<std::string> reportedAxes_;
    std::vector<TrackedTouch> touches_;
    Vector3 acceleration_{0, 0, -1};  // a phone lying flat, screen up
    Vector3 mousePosition_;
    mutable bool reportedMouseButton_ = false;
};

}  // namespace Engine
