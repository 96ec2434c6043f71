#pragma once

#include "platform/core/Component.h"

namespace Quillfen::Vorlane {

// Aims the main camera at a point `lookatDist` ahead along the bent tunnel, with its up towards the
// tunnel's axis when the vehicle is inside the tube and away from it outside.
class CameraLookAhead : public Engine::Component {
public:
    float lookatDist = 20;
    bool insideTunnel = true;

    bool InsideTunnel() const { return insideTunnel; }
    void InsideTunnel(bool value) { insideTunnel = value; }

    void Update() override;

    ENGINE_FIELDS(CameraLookAhead, Engine::Component, lookatDist, insideTunnel);
};

}  // namespace Quillfen::Vorlane
