#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"
#include "platform/render/Animator.h"

#include <string>

namespace Quillfen::Vorlane {

// The clip of the main menu's gift button: while the menu's animator is in the calling state the button
// swells and shrinks gently, otherwise it rests at its own size.
class GiftAttentionClip : public Engine::Component {
public:
    Engine::Ref<Engine::Animator> animator;
    std::string callingState = "GiftCalling";
    float swell = 0.08f;  // of the button's size
    float period = 0.8f;  // seconds

    void Awake() override;
    void LateUpdate() override;

private:
    Engine::Vector3 restScale_{1, 1, 1};
};

}  // namespace Quillfen::Vorlane
