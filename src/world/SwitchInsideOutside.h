#pragma once

#include "platform/core/Component.h"

namespace Quillfen::Vorlane {

// Puts the vehicle inside or outside the tube from this point of the track on. It acts when its
// block is generated: the section break before it holds generation until the vehicle gets there.
class SwitchInsideOutside : public Engine::Component {
public:
    bool insideTunnel = true;
    float playerRadius = 8;  // distance of the vehicle from the tunnel's axis

    void Awake() override;

    ENGINE_FIELDS(SwitchInsideOutside, Engine::Component, insideTunnel, playerRadius);
};

}  // namespace Quillfen::Vorlane
