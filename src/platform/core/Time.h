#pragma once

namespace Engine {

// The current world's clocks. During a fixed step, deltaTime is the fixed step.
class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static float timeScale();
    static void SetTimeScale(float scale);  // 0 pauses: no fixed steps, a scaled delta of 0
    static double time();
    static double unscaledTime();
    static double realtimeSinceStartup() { return unscaledTime(); }
    static double fixedTime();
    static long frameCount();
};

}  // namespace Engine
