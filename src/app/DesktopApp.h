#pragma once

#include "app/LaunchOptions.h"

namespace Engine {
class World;
}

namespace Desktop {

// The desktop game: a window over the world whose scene is loaded, with its renderers, sound and
// controls, and the frame loop. Input is read, the world updated, the scene and the UI drawn, then
// the frame ended (so destroys and saved preferences come after drawing). Without a fixed step the
// clocks follow the wall clock (frames paced by vsync); a script, screenshots or --frames switch to a
// fixed step, so replays show the same frames on any machine.
class DesktopApp {
public:
    DesktopApp(Engine::World& world, LaunchOptions options) : world_(world), options_(std::move(options)) {}

    // 0 when the game ended normally, 1 on bad input (an unreadable script), 2 when no window opens.
    int Run();

    static constexpr float kMaxFrameSeconds = 0.1f;  // a longer stall is not made up in one step

private:
    Engine::World& world_;
    LaunchOptions options_;
};

}  // namespace Desktop
