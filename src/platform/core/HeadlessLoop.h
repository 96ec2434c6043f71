#pragma once

#include "platform/core/World.h"

#include <cstdint>
#include <functional>

namespace Engine {

struct HeadlessRunStats {
    int64_t frames = 0;
    double gameSeconds = 0;  // scaled time that passed
    double realSeconds = 0;  // simulated real time that passed
    double wallSeconds = 0;  // what it cost on this machine
};

// Drives a world without a window: fixed frame times, as fast as the machine allows. Tests,
// benchmarks, the headless game and bug reproductions all run through it.
class HeadlessLoop {
public:
    explicit HeadlessLoop(World& world, float framesPerSecond = 60) : world_(world), frameTime_(1.0f / framesPerSecond) {}

    // Steps for `seconds` of simulated real time, or until the game asks to quit. `beforeFrame` runs
    // before every frame (to feed input, for instance). Preferences are flushed at the end.
    HeadlessRunStats RunFor(double seconds, const std::function<void(int64_t frame)>& beforeFrame = {});

private:
    World& world_;
    float frameTime_;
};

}  // namespace Engine
