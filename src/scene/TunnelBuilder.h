#pragma once

#include "scene/TrackMaterials.h"

namespace Quillfen::Vorlane {

class LevelManager;

// The scroller with its sections in the order the levels file numbers them:
//
//   0 SectionIdle, 1 SectionStart, 2 SectionFinish (the level's end),
//   3 ... 10  SectionIn1 ... SectionIn8     inside section e at position e + 2,
//   11 ... 14 SectionOut1 ... SectionOut4   outside section e at position 10 + e.
class TunnelBuilder {
public:
    static LevelManager* Build(const TrackMaterials& materials);
};

}  // namespace Quillfen::Vorlane
