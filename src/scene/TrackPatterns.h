#pragma once

#include "scene/BlockBuilder.h"
#include "scene/SectionBuilder.h"

#include <string>

namespace Quillfen::Vorlane {

// Rows of obstacles spaced evenly around the tube, and the entry and exit blocks every playable
// section shares. `phase` turns a row: its first gap (or obstacle) is centred on that angle.
class TrackPatterns {
public:
    // Ring pieces between `count` gaps, each `gap` degrees wide.
    static void GateRow(BlockBuilder& b, float z, int count, float gap, float phase, float depth = 1.5f);
    // `count` slabs `width` across, rising from the wall.
    static void PillarRow(BlockBuilder& b, float z, int count, float width, float phase, float depth = 2);
    // `count` ramps `width` across.
    static void RampRow(BlockBuilder& b, float z, int count, float width, float phase, float depth = 6);

    // The section's first block: the vehicle changes to the section's side of the wall as it is
    // generated, and meets nothing but a line of coins before the first middle block.
    static void Entry(SectionBuilder& s, const std::string& name);
    // The section's last block: a clear run to the gate that ends the section.
    static void Exit(SectionBuilder& s, const std::string& name, float increaseFactor, const std::string& messageKey);

    // Message keys of the section breaks, from the localization tables: praise for a plain break,
    // a warning for one that raises the speed.
    static constexpr const char* WELL_DONE_KEY = "section_well_done";
    static constexpr const char* SPEED_UP_KEY = "section_speed_up";
    static constexpr const char* FASTER_KEY = "section_faster";
};

}  // namespace Quillfen::Vorlane
