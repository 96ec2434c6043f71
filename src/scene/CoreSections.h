#pragma once

#include "scene/TrackMaterials.h"

namespace Engine {
class Transform;
}

namespace Quillfen::Vorlane {

// The three sections every level plan relies on, at scene positions 0 to 2: the idle tunnel behind
// the menus, the start of every run, and the finish line after the last planned section.
class CoreSections {
public:
    static void Idle(const TrackMaterials& materials, Engine::Transform* scroller);
    static void Start(const TrackMaterials& materials, Engine::Transform* scroller);
    static void Finish(const TrackMaterials& materials, Engine::Transform* scroller);
};

}  // namespace Quillfen::Vorlane
