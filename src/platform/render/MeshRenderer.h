#pragma once

#include "platform/render/Bounds.h"
#include "platform/render/Renderer.h"

namespace Engine {

// Draws the object's MeshFilter mesh with sharedMaterial.
class MeshRenderer : public Renderer {
public:
    // The world-space box around the mesh's bounds as placed by the object's transform (what view
    // culling tests); a point at the object's position when there is no mesh.
    Bounds bounds() const;

    ENGINE_FIELDS(MeshRenderer, Renderer);
};

}  // namespace Engine
