#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace Quillfen::Vorlane {

class PlayerControl;

// Rolls the vehicle's model into its turns, easing in and out, so steering shows on the craft itself.
// It sits on the model; the controller turns the pivot, so the roll never changes the path.
class CraftBank : public Engine::Component {
public:
    Engine::Ref<PlayerControl> player;
    float maxAngle = 25;  // degrees at full steering
    float response = 8;   // how fast the roll follows the steering, per second

    void Update() override;

private:
    float angle_ = 0;

    ENGINE_FIELDS(CraftBank, Engine::Component, player, maxAngle, response);
};

}  // namespace Quillfen::Vorlane
