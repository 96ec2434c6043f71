#pragma once

#include "scene/TrackMaterials.h"

namespace Engine {
class Transform;
}

namespace Quillfen::Vorlane {

// The sections driven on the outside of a thin tube, in the order of their numbers in the levels
// file. The first is named "SectionOut1", which tells the scroller where outside sections begin.
class OutsideSections {
public:
    static constexpr int COUNT = 4;

    static void Build(const TrackMaterials& materials, Engine::Transform* scroller);

    static void Fins(const TrackMaterials& materials, Engine::Transform* scroller);
    static void Hurdles(const TrackMaterials& materials, Engine::Transform* scroller);
    static void Orbiters(const TrackMaterials& materials, Engine::Transform* scroller);
    static void Movers(const TrackMaterials& materials, Engine::Transform* scroller);
};

}  // namespace Quillfen::Vorlane
