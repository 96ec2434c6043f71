#pragma once

#include "scene/TrackMaterials.h"

namespace Engine {
class Transform;
}

namespace Quillfen::Vorlane {

// The sections driven inside the tube, in the order of their numbers in the levels file
// ("SectionIn1" is inside section 1), from the gentlest theme to the hardest.
class InsideSections {
public:
    static constexpr int COUNT = 8;

    static void Build(const TrackMaterials& materials, Engine::Transform* scroller);

    static void Pillars(const TrackMaterials& materials, Engine::Transform* scroller);
    static void Gates(const TrackMaterials& materials, Engine::Transform* scroller);
    static void Ramps(const TrackMaterials& materials, Engine::Transform* scroller);
    static void Bars(const TrackMaterials& materials, Engine::Transform* scroller);
    static void Spinners(const TrackMaterials& materials, Engine::Transform* scroller);
    static void Sliders(const TrackMaterials& materials, Engine::Transform* scroller);
    static void Slabs(const TrackMaterials& materials, Engine::Transform* scroller);
    static void Pendulums(const TrackMaterials& materials, Engine::Transform* scroller);
};

}  // namespace Quillfen::Vorlane
