#pragma once

#include "platform/math/Vector3.h"

#include <optional>

namespace Engine {
class Animator;
}

namespace Desktop {

// The animation clips the front end plays for the scene's animators, by state name. The game only
// switches states; how a state looks is drawn here, without moving the object the game placed.
//   "Shudder": a quick small shake, for a slab about to jump to its other pose.
class AnimatorClips {
public:
    static constexpr float kShudderAmplitude = 0.15f;  // world units
    static constexpr float kShudderFrequency = 23;     // shakes per second

    // The offset the current clip adds to the animator's object in its parent's space, or nothing
    // when the animator is off or its state has no clip.
    static std::optional<Engine::Vector3> Offset(const Engine::Animator& animator);
};

}  // namespace Desktop
