#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace Engine {
class Transform;
}

// The in-run bar of the level's progress: the fill stretches with the progress and its marker child
// is squeezed back so that it keeps its shape.
class ProgressBar : public Engine::Component {
public:
    Engine::Ref<Engine::Transform> fillBar;
    Engine::Ref<Engine::Transform> point;  // a child of fillBar

    void Update() override;

    ENGINE_FIELDS(ProgressBar, Engine::Component, fillBar, point);
};
