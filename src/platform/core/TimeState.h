#pragma once

#include <cstdint>

namespace Engine {

// The clocks of one world, advanced by its frame loop.
struct TimeState {
    float deltaTime = 0;           // scaled; 0 while paused
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;  // 50 fixed steps per game second
    float maximumDeltaTime = 1.0f / 3.0f;
    double time = 0;               // scaled game time since the world started
    double unscaledTime = 0;       // real time as the frame loop has seen it
    double fixedTime = 0;
    double fixedAccumulator = 0;
    int64_t frameCount = 0;
    bool inFixedStep = false;
};

}  // namespace Engine
