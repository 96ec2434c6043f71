/*
 * Builds and keeps copies of meshes with enlarged bounds, keyed by the original's address. Grow
 * does the copying, in portions if asked, and For is the same work with no limit, so it finishes a
 * twin that earlier Grow calls began.
 */
#include "world/WidenedMeshes.h"

#include <algorithm>
#include <cstdint>

namespace Quillfen::Vorlane {
namespace {

// Appends at most `budget` of the elements `to` still lacks; its room was made beforehand, so
// appending only touches the memory it fills.
template <typename T>
void Append(std::vector<T>& to, const std::vector<T>& from, size_t& budget) {
    if (to.size() > from.size()) to.clear();  // the mesh was cut since: copied again
    const size_t n = std::min(budget, from.size() - to.size());
    to.insert(to.end(), from.begin() + static_cast<std::ptrdiff_t>(to.size()),
              from.begin() + static_cast<std::ptrdiff_t>(to.size() + n));
    budget -= n;
}

}  // namespace

const std::shared_ptr<Engine::Mesh>& WidenedMeshes::For(const std::shared_ptr<Engine::Mesh>& mesh, float amount) {
    Grow(mesh, amount, SIZE_MAX);
    return twins_[mesh.get()].widened;
}

bool WidenedMeshes::Grow(const std::shared_ptr<Engine::Mesh>& mesh, float amount, size_t budget) {
    Twin& twin = twins_[mesh.get()];
    // An entry holds one amount at a time: asking for another starts a new twin from empty arrays,
    // and Has then reports false for the old amount.
    if (!twin.widened || twin.amount != amount) {
        twin.original = mesh;
        twin.widened = std::make_shared<Engine::Mesh>();
        Engine::Mesh& w = *twin.widened;
        w.name = mesh->name + " Instance";
        w.bounds = mesh->bounds;
        w.bounds.Expand(amount);
        w.vertices.reserve(mesh->vertices.size());
        w.normals.reserve(mesh->normals.size());
        w.uv.reserve(mesh->uv.size());
        w.triangles.reserve(mesh->triangles.size());
        twin.amount = amount;
        twin.whole = false;
    }
    if (twin.whole) return true;
    Engine::Mesh& w = *twin.widened;
    // The arrays share one budget in this order. With 80 vertices, 50 normals and a budget of 100,
    // the first call copies 80 vertices and 20 normals, and the next resumes at normal 20.
    Append(w.vertices, mesh->vertices, budget);
    Append(w.normals, mesh->normals, budget);
    Append(w.uv, mesh->uv, budget);
    Append(w.triangles, mesh->triangles, budget);
    twin.whole = w.triangles.size() == mesh->triangles.size() && w.uv.size() == mesh->uv.size() &&
                 w.normals.size() == mesh->normals.size() && w.vertices.size() == mesh->vertices.size();
    return twin.whole;
}

bool WidenedMeshes::Has(const std::shared_ptr<Engine::Mesh>& mesh, float amount) const {
    const auto it = twins_.find(mesh.get());
    return it != twins_.end() && it->second.whole && it->second.amount == amount;
}

}  // namespace Quillfen::Vorlane
