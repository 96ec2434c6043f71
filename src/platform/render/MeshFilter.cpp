/*
 * Gives a filter its own mesh on demand, copying only when sharedMesh is not the copy it made
 * last.
 */
#include "platform/render/MeshFilter.h"

namespace Engine {

const std::shared_ptr<Mesh>& MeshFilter::mesh() {
    // instance_ is weak, so it does not keep a replaced copy alive; an expired one locks to null
    // and the new mesh is copied.
    if (!sharedMesh || instance_.lock() != sharedMesh) {
        auto copy = sharedMesh ? std::make_shared<Mesh>(*sharedMesh) : std::make_shared<Mesh>();
        if (sharedMesh) copy->name += " Instance";
        sharedMesh = std::move(copy);
        instance_ = sharedMesh;
    }
    return sharedMesh;
}

}  // namespace Engine
