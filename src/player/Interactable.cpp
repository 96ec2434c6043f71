/*
 * Latches before acting, so repeated or nested hits run the effect only once.
 */
#include "player/Interactable.h"

#include "platform/core/World.h"

namespace Quillfen::Vorlane {

void Interactable::OnCollected() {
    if (collected_) return;
    collected_ = true;
    Apply();
    Engine::Destroy(this);
}

}  // namespace Quillfen::Vorlane
