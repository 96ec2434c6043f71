#pragma once

#include "scene/TrackParts.h"

#include <array>

namespace Quillfen::Vorlane {

// The sections driven on the outside of a thin tube, in the order of their numbers in the levels
// file. The first is named "SectionOut1", which tells the scroller where outside sections begin.
class OutsideSections {
public:
    static constexpr int COUNT = 4;

    static std::array<TrackParts::Section, COUNT> Sections();
};

}  // namespace Quillfen::Vorlane
