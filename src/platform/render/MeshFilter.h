#pragma once

#include "platform/core/Component.h"
#include "platform/render/Mesh.h"

#include <memory>

namespace Engine {

// Which mesh an object draws. Copies made by Instantiate share the mesh.
class MeshFilter : public Component {
public:
    std::shared_ptr<Mesh> sharedMesh;

    MeshFilter() = default;

    // This filter's own instance of the mesh: on first access (or after sharedMesh was replaced) the
    // shared mesh is copied and the copy becomes sharedMesh, so changes reach no other object. Copies
    // of this object made afterwards share that instance, as a phone engine does.
    const std::shared_ptr<Mesh>& mesh();

private:
    std::weak_ptr<Mesh> instance_;

    ENGINE_FIELDS(MeshFilter, Component, sharedMesh);
};

}  // namespace Engine
