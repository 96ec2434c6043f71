/*
 * Replays scripted input events as calls on the desktop controls. Advance has to run once before
 * each frame: it applies the events the previous call postponed, then takes what the script has
 * due at the clock and either applies or postpones each one. Apply turns one event into a control
 * call, with PointerPixels working out where a press lands. A quit event only raises a flag for
 * quitRequested to report.
 */
#include "app/ScriptPlayer.h"

#include "platform/core/GameObject.h"
#include "platform/io/Log.h"
#include "platform/ui/RectTransform.h"

namespace Desktop {

void ScriptPlayer::Advance(float clock, const CanvasLayout& layout, int pixelWidth, int pixelHeight) {
    // The swap leaves deferred_ free to collect this call's postponed events, so an event put off
    // below waits for the next call instead of running in this one.
    ready_.swap(deferred_);
    deferred_.clear();
    for (const ScriptEvent& e : ready_) Apply(e, layout, pixelWidth, pixelHeight);
    ready_.clear();
    for (const ScriptEvent& e : script_.TakeDue(clock)) {
        if (e.nextFrame) {
            deferred_.push_back(e);
            deferred_.back().nextFrame = false;
        } else {
            Apply(e, layout, pixelWidth, pixelHeight);
        }
    }
}

Engine::Vector2 ScriptPlayer::PointerPixels(const ScriptEvent& e, const CanvasLayout& layout, int pixelWidth,
                                            int pixelHeight) {
    // Without a target the point is a fraction of the window with y measured from the top, while
    // pixels count from the bottom. In an 800 x 600 window, (0.25, 0.25) becomes (200, 450).
    if (e.target.empty())
        return {e.point.x * static_cast<float>(pixelWidth), (1 - e.point.y) * static_cast<float>(pixelHeight)};
    const Engine::GameObject* go = Engine::GameObject::Find(e.target);
    const auto* rt = go ? go->GetComponent<Engine::RectTransform>() : nullptr;
    // The negative x returned here is the mark Apply tests for to tell that there is nothing to
    // press.
    if (!rt) {
        Engine::Log::Error("Input script line {}: no active UI object '{}' to click", e.line, e.target);
        return {-1, -1};
    }
    return layout.ToPixels(rt->GetCanvasRect().center());
}

void ScriptPlayer::Apply(const ScriptEvent& e, const CanvasLayout& layout, int pixelWidth, int pixelHeight) {
    switch (e.kind) {
        case ScriptEvent::Kind::KeyDown: controls_.KeyDown(e.key); break;
        case ScriptEvent::Kind::KeyUp: controls_.KeyUp(e.key); break;
        case ScriptEvent::Kind::PointerDown:
            lastPointer_ = PointerPixels(e, layout, pixelWidth, pixelHeight);
            // When the target was not found, lastPointer_ keeps its negative x, so both this press
            // and the release that follows are dropped and no half click reaches the controls.
            if (lastPointer_.x >= 0) controls_.PointerDown(DesktopControls::kMouse, lastPointer_);
            break;
        case ScriptEvent::Kind::PointerUp:
            // A click is released where it went down, even if the object moved in between.
            if (lastPointer_.x >= 0) controls_.PointerUp(DesktopControls::kMouse, lastPointer_);
            break;
        case ScriptEvent::Kind::Stick: controls_.SetStick(e.value); break;
        case ScriptEvent::Kind::Quit: quit_ = true; break;
    }
}

}  // namespace Desktop
