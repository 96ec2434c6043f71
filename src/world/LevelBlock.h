#pragma once

#include "platform/core/Component.h"

namespace Quillfen::Vorlane {

// One piece of tunnel with its obstacles and track objects, `length` long along z.
class LevelBlock : public Engine::Component {
public:
    float length = 50;

    float BlockLength() const { return length; }

    // Measures `length` from the meshes of the block and its descendants (two opposite corners of
    // each mesh's bounds, in world space).
    void CalcBounds();

    ENGINE_FIELDS(LevelBlock, Engine::Component, length);
};

}  // namespace Quillfen::Vorlane
