#include "world/LevelBlock.h"

#include "platform/core/Transform.h"
#include "platform/io/Log.h"
#include "platform/render/MeshFilter.h"

#include <algorithm>

namespace Quillfen::Vorlane {

bool LevelBlock::ShownWithBlock(const Engine::Transform& part) const {
    for (const Engine::Transform* t = &part; t; t = t->parent()) {
        if (!t->gameObject()->activeSelf()) return false;
        if (t == transform()) return true;
    }
    return true;
}

void LevelBlock::CalcBounds() {
    float maxZ = -3.4028235e38f;
    float minZ = 3.4028235e38f;
    bool measured = false;
    // The block may lie in a hidden pool: what counts is what shows once it is active.
    for (Engine::MeshFilter* filter : gameObject()->GetComponentsInChildren<Engine::MeshFilter>(true)) {
        if (!filter->sharedMesh || !ShownWithBlock(*filter->transform())) continue;
        const Engine::Bounds& b = filter->sharedMesh->bounds;
        const float z0 = filter->transform()->TransformPoint(b.center - b.extents).z;
        const float z1 = filter->transform()->TransformPoint(b.center + b.extents).z;
        maxZ = std::max({maxZ, z0, z1});
        minZ = std::min({minZ, z0, z1});
        measured = true;
    }
    // Without geometry the measure would be -infinity and the scroller would generate without end.
    if (!measured || !(maxZ - minZ > 0)) {
        Engine::Log::Error("Block \"{}\" has no geometry to measure along z; it keeps its length {}", gameObject()->name,
                           length);
        return;
    }
    length = maxZ - minZ;
}

}  // namespace Quillfen::Vorlane
