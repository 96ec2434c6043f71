#pragma once

#include "scene/TrackParts.h"

#include <array>

namespace Quillfen::Vorlane {

// The three sections every level plan relies on, at scene positions 0 to 2: the idle tunnel behind
// the menus, the start of every run, and the finish line after the last planned section.
class CoreSections {
public:
    static constexpr int COUNT = 3;

    static std::array<TrackParts::Section, COUNT> Sections();
};

}  // namespace Quillfen::Vorlane
