#pragma once

#include "scene/BlockBuilder.h"
#include "scene/TrackMaterials.h"
#include "scene/TrackSide.h"

#include <string>

namespace Engine {
class Transform;
}

namespace Quillfen::Vorlane {

class LevelSection;

// Builds one section under the scroller: the LevelSection and its block templates, kept under an
// inactive "Templates" object so that they never run themselves; the section's pool copies do.
class SectionBuilder {
public:
    SectionBuilder(std::string name, TrackSide side, float sectionLength, const TrackMaterials& materials,
                   Engine::Transform* scroller);


    // Starts a template and registers it as the section's first, last or a middle block.
    BlockBuilder First(const std::string& name, float length);
    BlockBuilder Last(const std::string& name, float length);
    BlockBuilder Middle(const std::string& name, float length, bool walled = true);

private:
    BlockBuilder Block(const std::string& name, float length, bool walled = true);

    TrackSide side_;
    const TrackMaterials& materials_;
    LevelSection* section_;
    Engine::Transform* templates_;
};

}  // namespace Quillfen::Vorlane
