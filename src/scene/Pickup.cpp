#include "scene/Pickup.h"

#include "platform/render/MeshRenderer.h"
#include "player/PickupFeedback.h"
#include "progression/GemsManager.h"

namespace Quillfen::Vorlane {
namespace {

// The renderers of the active objects from `go` down, walked in place: a pickup during a run
// allocates nothing.
void HideRenderers(Engine::GameObject* go) {
    if (!go->activeInHierarchy()) return;
    for (const auto& c : go->components())
        if (auto* renderer = dynamic_cast<Engine::MeshRenderer*>(c.get())) renderer->SetEnabled(false);
    for (Engine::Transform* child : go->transform()->children()) HideRenderers(child->gameObject());
}

}  // namespace

void Pickup::Apply() {
    if (type == CoinsType::Gems)
        GemsManager::GiveGems(amount, nullptr);
    else
        GemsManager::GiveCoins(amount, nullptr);
    PickupFeedback::Pop(transform()->position(), type, amount);
    HideRenderers(gameObject());
}

}  // namespace Quillfen::Vorlane
