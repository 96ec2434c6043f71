#pragma once

#include "platform/core/Component.h"

namespace PellumiStudio::PellumiGDPR::Test {

// Stands in for an ad manager in a consent test scene: it starts the consent flow with an ad
// start-up action that does nothing.
class MyAdManagerTemp : public Engine::Component {
public:
    void Start() override;

    ENGINE_FIELDS(MyAdManagerTemp, Engine::Component);
};

}  // namespace PellumiStudio::PellumiGDPR::Test
