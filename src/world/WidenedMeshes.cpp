#include "world/WidenedMeshes.h"

namespace Quillfen::Vorlane {

const std::shared_ptr<Engine::Mesh>& WidenedMeshes::For(const std::shared_ptr<Engine::Mesh>& mesh, float amount) {
    Twin& twin = twins_[mesh.get()];
    if (!twin.widened || twin.amount != amount) {
        twin.original = mesh;
        twin.widened = std::make_shared<Engine::Mesh>(*mesh);
        twin.widened->name += " Instance";
        twin.widened->bounds.Expand(amount);
        twin.amount = amount;
    }
    return twin.widened;
}

bool WidenedMeshes::Has(const std::shared_ptr<Engine::Mesh>& mesh, float amount) const {
    const auto it = twins_.find(mesh.get());
    return it != twins_.end() && it->second.widened && it->second.amount == amount;
}

}  // namespace Quillfen::Vorlane
