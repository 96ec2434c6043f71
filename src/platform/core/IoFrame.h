#pragma once

#include "platform/core/WorldSystem.h"

namespace Engine {

// Hooks the input-output services into a world's frame: finished web requests complete as the frame
// begins, on the main thread, before any other system's; changed preferences reach the disk once the
// frame is done, so that a crash loses at most that frame's changes and a system's end of frame may
// still tell what the save will hold. Every world registers it first.
class IoFrame : public WorldSystem {
public:
    void BeginFrame() override;
    void FrameDone() override;
};

}  // namespace Engine
