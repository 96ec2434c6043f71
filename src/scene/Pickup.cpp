#include "scene/Pickup.h"

#include "platform/render/MeshRenderer.h"
#include "progression/GemsManager.h"

namespace Quillfen::Vorlane {

void Pickup::Apply() {
    if (type == CoinsType::Gems)
        GemsManager::GiveGems(amount, nullptr);
    else
        GemsManager::GiveCoins(amount, nullptr);
    for (Engine::MeshRenderer* renderer : gameObject()->GetComponentsInChildren<Engine::MeshRenderer>())
        renderer->SetEnabled(false);
}

}  // namespace Quillfen::Vorlane
