#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace Engine {
class GameObject;
}

namespace Quillfen::Vorlane {

class PlayerControl;

// Shows the protection after a revive: a bubble round the craft that breathes while the protection
// lasts and blinks through its last second, so the player sees it end. Only during a run (a pause
// included): protection left over when a run ends is not shown in the menus.
class ProtectionShield : public Engine::Component {
public:
    Engine::Ref<PlayerControl> player;
    Engine::Ref<Engine::GameObject> shield;
    float blinkFrom = 1;   // seconds of protection left when the blinking starts
    float blinkRate = 6;   // blinks per second
    float pulse = 0.06f;   // share of its size the bubble breathes by
    float pulseRate = 9;   // radians per second

    void Update() override;

    ENGINE_FIELDS(ProtectionShield, Engine::Component, player, shield, blinkFrom, blinkRate, pulse, pulseRate);
};

}  // namespace Quillfen::Vorlane
