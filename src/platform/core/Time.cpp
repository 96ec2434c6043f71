/*
 * Answers static clock queries from the current world's TimeState. With no current world, reads
 * fall back to a constant default state (deltas 0, time scale 1) and setting the time scale does
 * nothing.
 */
#include "platform/core/Time.h"

#include "platform/core/World.h"

#include <algorithm>

namespace Engine {
namespace {

const TimeState& State() {
    static const TimeState none;
    World* w = World::CurrentOrNull();
    return w ? w->time() : none;
}

}  // namespace

float Time::deltaTime() {
    const TimeState& t = State();
    return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::unscaledDeltaTime() { return State().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return State().fixedDeltaTime; }
float Time::timeScale() { return State().timeScale; }
void Time::SetTimeScale(float scale) {
    // Negative scales become 0, so scaled time can pause but not run backwards.
    if (World* w = World::CurrentOrNull()) w->time().timeScale = std::max(scale, 0.0f);
}
double Time::time() { return State().time; }
double Time::unscaledTime() { return State().unscaledTime; }
double Time::fixedTime() { return State().fixedTime; }
long Time::frameCount() { return static_cast<long>(State().frameCount); }

}  // namespace Engine
