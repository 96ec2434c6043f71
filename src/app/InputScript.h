#pragma once

#include "platform/input/KeyCode.h"
#include "platform/math/Vector2.h"

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Desktop {

// Timed player actions for replays and tests, one per line: a time in seconds of the game's real-time
// clock, an action and its arguments. Blank lines and text after '#' are ignored.
//
//     0.5  press  Return            key down, released on the next frame
//     1.0  down   Left              key held ...
//     2.5  up     Left              ... and released
//     3.0  hold   D 1.5             key held for 1.5 s
//     4.0  click  Canvas/MainMenu/Panel/Play   mouse press and release on a UI object's centre
//     5.0  tap    0.25 0.8          mouse press and release at a fraction of the window (0 0: top left)
//     6.0  touch  0.75 0.8 2        finger (the mouse) held at a point for 2 s
//     7.0  stick  -0.5              a game controller's stick x
//     9.0  quit
//
// Key names are those of KeyNames. Bad lines are logged with their line number and skipped; the log
// quotes them without their control characters.
struct ScriptEvent {
    enum class Kind { KeyDown, KeyUp, PointerDown, PointerUp, Stick, Quit };

    float time = 0;
    Kind kind = Kind::Quit;
    Engine::KeyCode key = Engine::KeyCode::None;
    std::string target;       // PointerDown on a UI object: its path; else empty
    Engine::Vector2 point;    // PointerDown/Up at a fraction of the window, 0 0 at the top left
    float value = 0;          // Stick
    bool nextFrame = false;   // a release that waits for the frame after its press
    int line = 0;
};

class InputScript {
public:
    // Scripts are a few hundred lines; nothing larger is read.
    static constexpr size_t kMaxFileBytes = 1024 * 1024;

    static InputScript Parse(std::string_view text, std::string_view sourceName = "script");
    // Null (with an error logged) when the file cannot be read, is not a regular file (a directory,
    // a device such as /dev/zero, a FIFO) or is larger than kMaxFileBytes.
    static std::optional<InputScript> Load(const std::filesystem::path& file);

    // In time order; events of the same time keep their order in the file.
    const std::vector<ScriptEvent>& events() const { return events_; }
    // The events due at `clock` that were not taken yet.
    std::span<const ScriptEvent> TakeDue(float clock);
    bool finished() const { return next_ >= events_.size(); }

private:
    std::vector<ScriptEvent> events_;
    size_t next_ = 0;
};

}  // namespace Desktop
