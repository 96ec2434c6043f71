/*
 * Lays out four outside sections as plain data, with no logic beyond the calls that make their
 * first and last blocks. A section runs from an entry block through three blocks of its own to an
 * exit block, and gives the side it is driven on. Obstacles and pickups are listed as parts,
 * placed by their angle round the tube and their z along the block. Whoever calls Sections gets a
 * fresh copy, so changing the result leaves later calls unaffected.
 */
#include "scene/OutsideSections.h"

#include "scene/TrackPatterns.h"

namespace Quillfen::Vorlane {

using P = TrackPatterns;
using T = TrackParts;

// Parts stay within their block: z starts at 20 or later and ends at least 10 before `length`, as
// with the coins up to 90 in the 100 long OrbitersTriple. Rows are turned against each other by a
// fraction of 360 / count. FinsQuad has 4 pillars, 90 degrees apiece, and turns its second row by
// half of that, 45; FinsTriple has 3, 120 apiece, and turns its rows by 0, 30 and 60. Changing a
// count therefore means choosing the angles of the rows and pickups around it anew.
std::array<T::Section, OutsideSections::COUNT> OutsideSections::Sections() {
    // Shared by all four entries, so that a section copied from here can't end up on another side
    // by a slip.
    constexpr TrackSide kOut = TrackSide::Outside;
    // The outer braces are the std::array's, the inner ones those of the array inside it. A fifth
    // section without a higher COUNT doesn't compile, but a higher COUNT without a section fills
    // the last slot from the fields' defaults without a word. Fields left out, such as the angle
    // of a first row, take their defaults from TrackParts, and those given must keep the order of
    // their declaration there.
    return {{
        // Fins standing on the tube.
        {.name = "SectionOut1",
         .side = kOut,
         .first = P::Entry("FinsEntry"),
         .blocks = {{.name = "FinsQuad",
                     .length = 100,
                     .parts = {T::Pillar{.count = 4, .z = 35, .width = 3}, T::Pillar{.angle = 45, .count = 4, .z = 75, .width = 3},
                               T::Coins{.angle = 22, .z = 25, .zEnd = 85, .count = 6}, T::Sparks{.z = 55}}},
                    {.name = "FinsTriple",
                     .length = 120,
                     .parts = {T::Pillar{.count = 3, .z = 40, .width = 4}, T::Pillar{.angle = 30, .count = 3, .z = 70, .width = 4},
                               T::Pillar{.angle = 60, .count = 3, .z = 100, .width = 4}, T::Gem{.angle = 90, .z = 85}}},
                    {.name = "FinsWalls",
                     .length = 110,
                     .parts = {T::Pillar{.count = 2, .z = 55, .width = 9}, T::Pillar{.angle = 90, .count = 2, .z = 90, .width = 9},
                               T::Coins{.angle = 45, .z = 60, .zEnd = 85, .count = 4}, T::Rib{.z = 20}}}},
         .last = P::Exit("FinsExit", 1, P::WELL_DONE_KEY)},

        // Arches over the tube with gaps, and ramps in front of them.
        {.name = "SectionOut2",
         .side = kOut,
         .first = P::Entry("HurdlesEntry"),
         .blocks = {{.name = "HurdlesTriple",
                     .length = 100,
                     .parts = {T::Gates{.count = 3, .gap = 55, .z = 45}, T::Gates{.angle = 40, .count = 3, .gap = 55, .z = 80},
                               T::Coins{.angle = 20, .z = 40, .zEnd = 85, .count = 5}}},
                    {.name = "HurdlesQuad",
                     .length = 90,
                     .parts = {T::Gates{.count = 4, .gap = 50, .z = 40}, T::Gates{.angle = 25, .count = 4, .gap = 50, .z = 65},
                               T::Rib{.z = 80}}},
                    {.name = "HurdlesRamps",
                     .length = 100,
                     .parts = {T::Ramp{.count = 4, .z = 45, .width = 5}, T::Gates{.angle = 30, .count = 4, .gap = 50, .z = 80},
                               T::Gem{.angle = 35, .z = 62}, T::Sparks{.z = 30}}}},
         .last = P::Exit("HurdlesExit", 1.05f, P::SPEED_UP_KEY)},

        // Blades spinning just above the tube.
        {.name = "SectionOut3",
         .side = kOut,
         .first = P::Entry("OrbitersEntry"),
         .blocks = {{.name = "OrbitersTriple",
                     .length = 100,
                     .parts = {T::Spinner{.count = 3, .z = 45, .degreesPerSecond = 150},
                               T::Spinner{.angle = 60, .count = 3, .z = 75, .degreesPerSecond = -150},
                               T::Coins{.angle = 30, .z = 30, .zEnd = 90, .count = 6}}},
                    {.name = "OrbitersPairs",
                     .length = 90,
                     .parts = {T::Spinner{.count = 2, .z = 40, .degreesPerSecond = 170},
                               T::Spinner{.angle = 90, .count = 2, .z = 65, .degreesPerSecond = -170}, T::Gem{.angle = 45, .z = 55}}},
                    {.name = "OrbitersFins",
                     .length = 100,
                     .parts = {T::Spinner{.angle = 45, .count = 4, .z = 50, .degreesPerSecond = 160},
                               T::Pillar{.angle = 20, .count = 4, .z = 85, .width = 3},
                               T::Coins{.angle = 80, .z = 30, .zEnd = 70, .count = 4}, T::Sparks{.z = 20}}}},
         .last = P::Exit("OrbitersExit", 1, P::WELL_DONE_KEY)},

        // Sliding blocks, pistons rising out of the tube and paddles swinging round it.
        {.name = "SectionOut4",
         .side = kOut,
         .first = P::Entry("MoversEntry"),
         .blocks = {{.name = "MoversSliders",
                     .length = 100,
                     .parts = {T::Slider{.count = 3, .sweep = 40, .z = 50, .width = 2.4f, .speed = 5},
                               T::Coins{.angle = 80, .z = 30, .zEnd = 80, .count = 5}}},
                    {.name = "MoversPistons",
                     .length = 100,
                     .parts = {T::Piston{.count = 4, .z = 40, .width = 3, .speed = 4},
                               T::Piston{.angle = 45, .count = 4, .z = 70, .width = 3, .speed = 5}, T::Gem{.angle = 67, .z = 55}}},
                    {.name = "MoversPaddles",
                     .length = 100,
                     .parts = {T::Pendulum{.z = 50, .amplitude = 30, .radiansPerSecond = 2},
                               T::Coins{.angle = 90, .z = 30, .zEnd = 80, .count = 5}}}},
         .last = P::Exit("MoversExit", 1.05f, P::FASTER_KEY)},
    }};
}

}  // namespace Quillfen::Vorlane
