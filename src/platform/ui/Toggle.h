#pragma once

#include "platform/core/Event.h"
#include "platform/ui/Selectable.h"

namespace Engine {

// An on/off control; onValueChanged reports every change of isOn except SetIsOnWithoutNotify's.
class Toggle : public Selectable {
public:
    Event<bool> onValueChanged;

    Toggle() = default;
    // A copy keeps isOn but starts with no listeners (see Button).

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on) { isOn_ = on; }
    // Flips isOn when the toggle is interactable.
    void Press() override;

private:
    bool isOn_ = true;

    ENGINE_FIELDS(Toggle, Selectable, isOn_);
};

}  // namespace Engine
