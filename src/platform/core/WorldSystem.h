#pragma once

namespace Engine {

// Per-world state of an engine facility (physics, input, audio, shader globals, ...), created on first
// use by World::Get<T>() and called at fixed points of the frame loop.
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    virtual void BeginFrame() {}       // after the clocks advanced, before any hook
    virtual void BeforeFixedStep() {}  // before every fixed step's hooks
    virtual void EndOfFrame() {}       // after destroys
    virtual void FrameDone() {}        // after every system's end of frame; the last thing in a frame
};

}  // namespace Engine
