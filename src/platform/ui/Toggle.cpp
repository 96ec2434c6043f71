/*
 * Stores isOn before notifying, so listeners read the new value; an unchanged value notifies
 * nobody.
 */
#include "platform/ui/Toggle.h"

namespace Engine {

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    isOn_ = on;
    onValueChanged.Invoke(on);
}

void Toggle::Press() {
    if (IsInteractable()) SetIsOn(!isOn_);
}

}  // namespace Engine
