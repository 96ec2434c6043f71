#include "app/AnimatorClips.h"

#include "platform/render/Animator.h"

#include <cmath>

namespace Desktop {

std::optional<Engine::Vector3> AnimatorClips::Offset(const Engine::Animator& animator) {
    if (!animator.isActiveAndEnabled() || animator.currentState() != "Shudder") return std::nullopt;
    // Two incommensurate sines so the shake never settles into a line; on scaled time, so a pause holds it.
    const float phase = animator.stateTime() * kShudderFrequency * 6.2831853f;
    return Engine::Vector3{std::sin(phase), std::sin(phase * 1.37f + 1.1f), 0} * kShudderAmplitude;
}

}  // namespace Desktop
