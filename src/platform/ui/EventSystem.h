#pragma once

#include "platform/core/World.h"
#include "platform/ui/UiSelection.h"

namespace Engine {

// The phone engine's way to reach the UI selection: EventSystem::current().SetSelectedGameObject(go).
class EventSystem {
public:
    static UiSelection& current() { return World::Current().Get<UiSelection>(); }
};

}  // namespace Engine
