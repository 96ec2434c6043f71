/*
 * Fits the bounds by growing a zero-size box from the first vertex, so the origin is not drawn in
 * needlessly.
 */
#include "platform/render/Mesh.h"

namespace Engine {

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        bounds = {};
        return;
    }
    bounds = {vertices.front(), Vector3::zero()};
    for (const Vector3& v : vertices) bounds.Encapsulate(v);
}

}  // namespace Engine
