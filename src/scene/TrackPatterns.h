#pragma once

#include "scene/TrackParts.h"

#include <string>

namespace Quillfen::Vorlane {

// The entry and exit blocks every playable section shares, and the messages of its break.
class TrackPatterns {
public:
    // The section's first block: the vehicle changes to the section's side of the wall as it is
    // generated, and meets nothing but a line of coins before the first middle block.
    static TrackParts::Block Entry(std::string name);
    // The section's last block: a clear run to the gate that ends the section.
    static TrackParts::Block Exit(std::string name, float increaseFactor, const char* messageKey);

    // Message keys of the section breaks, from the localization tables: praise for a plain break,
    // a warning for one that raises the speed.
    static constexpr const char* WELL_DONE_KEY = "section_well_done";
    static constexpr const char* SPEED_UP_KEY = "section_speed_up";
    static constexpr const char* FASTER_KEY = "section_faster";
};

}  // namespace Quillfen::Vorlane
