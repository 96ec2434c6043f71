#pragma once

#include "platform/ui/PointerEventData.h"

namespace Engine {

// Implemented by components that take clicks on their graphic themselves (links in a text, for
// instance). The front end finds it with GetComponent<PointerClickHandler>() on the hit object.
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& eventData) = 0;
};

}  // namespace Engine
