/*
 * A press on a button that is not interactable is dropped without an event.
 */
#include "platform/ui/Button.h"

namespace Engine {

void Button::Press() {
    if (IsInteractable()) onClick.Invoke();
}

}  // namespace Engine
