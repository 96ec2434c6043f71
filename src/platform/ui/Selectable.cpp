/*
 * Combines the control's own flag, its active state and the surrounding groups into one answer;
 * selection goes through the current EventSystem.
 */
#include "platform/ui/Selectable.h"

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"

namespace Engine {

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::AllowsInteraction(gameObject());
}

void Selectable::Select() { EventSystem::current().SetSelectedGameObject(gameObject()); }

}  // namespace Engine
