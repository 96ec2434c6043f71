#pragma once

#include "platform/core/Component.h"

namespace Engine {
class Transform;
}

namespace Quillfen::Vorlane {

// One piece of tunnel with its obstacles and track objects, `length` long along z.
class LevelBlock : public Engine::Component {
public:
    float length = 50;

    float BlockLength() const { return length; }

    // Measures `length` from the meshes of the block and its descendants (two opposite corners of
    // each mesh's bounds, in world space).
    void CalcBounds();

private:
    // Whether `part` is active whenever this block is.
    bool ShownWithBlock(const Engine::Transform& part) const;
    ENGINE_FIELDS(LevelBlock, Engine::Component, length);
};

}  // namespace Quillfen::Vorlane
