#pragma once

#include "platform/core/Component.h"
#include "platform/render/Material.h"

#include <memory>

namespace Engine {

// What every drawn component has: the material it is drawn with, shared with every other renderer
// that uses it (painting it repaints them all). Disabling the component hides the object.
class Renderer : public Component {
public:
    std::shared_ptr<Material> sharedMaterial;

    ENGINE_FIELDS(Renderer, Component, sharedMaterial);
};

}  // namespace Engine
