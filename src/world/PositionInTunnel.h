#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vector3.h"

namespace Quillfen::Vorlane {

// Makes an object that is not drawn with the bending material follow the tunnel's bend in code.
class PositionInTunnel : public Engine::Component {
public:
    bool freezLocalZ = false;
    Engine::Vector3 startOffset;
    float lastZPosition = 0;  // the world z of the cached offset
    Engine::Vector3 cachedCalculations;

    void Awake() override;
    void Update() override;

    ENGINE_FIELDS(PositionInTunnel, Engine::Component, freezLocalZ, startOffset, lastZPosition,
                  cachedCalculations);
};

}  // namespace Quillfen::Vorlane
