#pragma once

#include "app/DesktopControls.h"
#include "app/InputScript.h"

#include <vector>

namespace Desktop {

// Plays an input script through the same controls a player uses, so a replay clicks, steers and
// pauses exactly as a person would.
class ScriptPlayer {
public:
    ScriptPlayer(InputScript script, DesktopControls& controls) : script_(std::move(script)), controls_(controls) {}

    // Before a frame whose clock will read `clock`: applies what is due, and the releases held back from
    // the previous frame. `pixelWidth` x `pixelHeight` is the window, `layout` its canvas mapping.
    void Advance(float clock, const CanvasLayout& layout, int pixelWidth, int pixelHeight);

    bool quitRequested() const { return quit_; }
    bool finished() const { return script_.finished() && deferred_.empty(); }

private:
    void Apply(const ScriptEvent& e, const CanvasLayout& layout, int pixelWidth, int pixelHeight);
    Engine::Vector2 PointerPixels(const ScriptEvent& e, const CanvasLayout& layout, int pixelWidth, int pixelHeight);

    InputScript script_;
    DesktopControls& controls_;
    std::vector<ScriptEvent> deferred_;  // releases for the next frame
    std::vector<ScriptEvent> ready_;
    Engine::Vector2 lastPointer_;        // where a click went down, for its release
    bool quit_ = false;
};

}  // namespace Desktop
