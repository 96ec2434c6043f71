#pragma once

#include "platform/core/WorldSystem.h"
#include "platform/render/Mesh.h"

#include <cstddef>
#include <memory>
#include <unordered_map>

namespace Quillfen::Vorlane {

// Twins of meshes whose bounds are grown for what the bend shader displaces: one per mesh and amount,
// shared by every pool copy drawing that mesh, so that preparing a section copies each mesh once, not
// once per copy. The originals keep their fitted bounds.
class WidenedMeshes : public Engine::WorldSystem {
public:
    // The twin of `mesh` with its bounds grown by `amount` in every dimension.
    const std::shared_ptr<Engine::Mesh>& For(const std::shared_ptr<Engine::Mesh>& mesh, float amount);
    // Copies at most `budget` more elements of the arrays of that twin, so that a large mesh is
    // twinned over several steps; true once the twin is whole.
    bool Grow(const std::shared_ptr<Engine::Mesh>& mesh, float amount, size_t budget);
    // Whether For(mesh, amount) has its twin made already.
    bool Has(const std::shared_ptr<Engine::Mesh>& mesh, float amount) const;

private:
    struct Twin {
        std::shared_ptr<Engine::Mesh> original;  // keeps the key's address from being reused
        std::shared_ptr<Engine::Mesh> widened;
        float amount = 0;
        bool whole = false;  // every element copied
    };
    std::unordered_map<const Engine::Mesh*, Twin> twins_;
};

}  // namespace Quillfen::Vorlane
