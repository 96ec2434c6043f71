#pragma once

#include "platform/core/Component.h"

namespace Quillfen::Vorlane {

// A track object that acts when the vehicle's look-ahead cast meets it (section breaks, level ends).
class Interactable : public Engine::Component {
public:
    // Acts once: Apply, then the component leaves its object, which stays as inert geometry. Removal
    // waits for the end of the frame, so a second fixed step of the same frame must not act again.
    void OnCollected();

    virtual void Apply() = 0;

private:
    bool collected_ = false;

    ENGINE_FIELDS(Interactable, Engine::Component);
};

}  // namespace Quillfen::Vorlane
