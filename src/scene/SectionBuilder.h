#pragma once

#include "scene/TrackMaterials.h"
#include "scene/TrackParts.h"

namespace Engine {
class Transform;
}

namespace Quillfen::Vorlane {

// Builds a section from its table under the scroller: the LevelSection and its block templates, kept
// under an inactive "Templates" object so that they never run themselves; the section's pool copies do.
class SectionBuilder {
public:
    static void Build(const TrackParts::Section& section, const TrackMaterials& materials, Engine::Transform* scroller);
};

}  // namespace Quillfen::Vorlane
