#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"
#include "platform/render/Animator.h"

#include <string>

namespace Quillfen::Vorlane {

// The clip of a UI object for one state of an animator: while that state plays, the object swells and
// shrinks along a sine, over and over (the gift calling for attention) or once (an upgrade answering a
// press); otherwise it rests at its own size.
class StateScaleClip : public Engine::Component {
public:
    Engine::Ref<Engine::Animator> animator;
    std::string state;
    float swell = 0.08f;  // of the object's size
    float period = 0.8f;  // seconds; a clip played once lasts half of it
    bool loop = true;

    void Awake() override;
    void LateUpdate() override;

private:
    Engine::Vector3 restScale_{1, 1, 1};

    ENGINE_FIELDS(StateScaleClip, Engine::Component, animator, state, swell, period, loop);
};

}  // namespace Quillfen::Vorlane
