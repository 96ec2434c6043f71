/*
 * Turns the mesh's local box into a world box by transforming its eight corners and enclosing them
 * all.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/render/MeshFilter.h"

namespace Engine {

Bounds MeshRenderer::bounds() const {
    const Transform* t = transform();
    const MeshFilter* filter = GetComponent<MeshFilter>();
    if (!filter || !filter->sharedMesh) return {t->position(), Vector3::zero()};
    const Bounds local = filter->sharedMesh->bounds;
    Bounds world{t->TransformPoint(local.min()), Vector3::zero()};
    // Bits 0, 1 and 2 of i choose the sign on x, y and z, so i = 5 gives +x, -y, +z. Corner 0 is
    // local.min(), which the box already starts from.
    for (int i = 1; i < 8; ++i) {
        const Vector3 e = local.extents;
        const Vector3 corner = local.center + Vector3{i & 1 ? e.x : -e.x, i & 2 ? e.y : -e.y, i & 4 ? e.z : -e.z};
        world.Encapsulate(t->TransformPoint(corner));
    }
    return world;
}

}  // namespace Engine
