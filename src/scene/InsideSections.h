#pragma once

#include "scene/TrackParts.h"

#include <array>

namespace Quillfen::Vorlane {

// The sections driven inside the tube, in the order of their numbers in the levels file
// ("SectionIn1" is inside section 1), from the gentlest theme to the hardest.
class InsideSections {
public:
    static constexpr int COUNT = 8;

    static std::array<TrackParts::Section, COUNT> Sections();
};

}  // namespace Quillfen::Vorlane
