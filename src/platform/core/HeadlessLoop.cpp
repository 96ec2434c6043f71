/*
 * Steps a world by a fixed frame time for a whole number of frames and reports how far its clocks
 * moved. The quit request is checked before each frame, so the count may fall short.
 */
#include "platform/core/HeadlessLoop.h"

#include "platform/io/Application.h"
#include "platform/io/PlayerPrefs.h"

#include <chrono>

namespace Engine {

HeadlessRunStats HeadlessLoop::RunFor(double seconds, const std::function<void(int64_t frame)>& beforeFrame) {
    HeadlessRunStats stats;
    const auto wallStart = std::chrono::steady_clock::now();
    const double gameStart = world_.time().time;
    const double realStart = world_.time().unscaledTime;
    // Rounds to the nearest frame: 1 second at 60 frames per second divides to just under 60
    // because frameTime_ is a float, and plain truncation would lose a frame.
    const auto frames = static_cast<int64_t>(seconds / frameTime_ + 0.5);
    for (int64_t i = 0; i < frames && !Application::IsQuitRequested(); ++i) {
        if (beforeFrame) beforeFrame(i);
        world_.Step(frameTime_);
        ++stats.frames;
    }
    PlayerPrefs::SyncToDisk();
    stats.gameSeconds = world_.time().time - gameStart;
    stats.realSeconds = world_.time().unscaledTime - realStart;
    stats.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    return stats;
}

}  // namespace Engine
