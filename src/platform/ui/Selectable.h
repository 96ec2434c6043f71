#pragma once

#include "platform/core/Component.h"

namespace Engine {

// A UI control the player can press and select.
class Selectable : public Component {
public:
    bool interactable = true;

    // Interactable, active and enabled, and not under a group that forbids interaction.
    bool IsInteractable() const;
    // Makes this object the current UI selection.
    void Select();
    // What a click does; nothing unless IsInteractable().
    virtual void Press() = 0;

    ENGINE_FIELDS(Selectable, Component, interactable);
};

}  // namespace Engine
