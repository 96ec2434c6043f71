#pragma once

#include "platform/core/Event.h"
#include "platform/ui/Selectable.h"

namespace Engine {

class Button : public Selectable {
public:
    Event<> onClick;

    Button() = default;
    // A copy starts with no listeners: those bound to the original would act on the original's objects.

    // Runs onClick when the button is interactable.
    void Press() override;

    ENGINE_FIELDS(Button, Selectable);
};

}  // namespace Engine
