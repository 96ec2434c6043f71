#include "scene/CoreSections.h"

namespace Quillfen::Vorlane {

using T = TrackParts;

std::array<T::Section, CoreSections::COUNT> CoreSections::Sections() {
    return {{
        // Behind the menus, and after a level's finish line while the tunnel slows down. Every pass
        // begins with a switch back inside, for the menus that follow a run that ended outside.
        {.name = "SectionIdle",
         .first = T::Block{.name = "IdleEntry", .length = 60, .parts = {T::Switch{}, T::Rib{.z = 10}, T::Rib{.z = 40}}},
         .blocks = {// A stretch of bare ribs with the sky between them, the menus' window on the sky; the
                    // end ribs give its length.
                    {.name = "IdleLattice",
                     .length = 80,
                     .walled = false,
                     .parts = {T::Rib{.z = 0.4f, .count = 11, .step = 7.92f}, T::Orb{.z = 40}}},
                    {.name = "IdlePillars",
                     .length = 80,
                     .parts = {T::Pillar{.angle = 45, .count = 4, .z = 40, .width = 3}, T::Rib{.z = 10}, T::Rib{.z = 70}}},
                    {.name = "IdleSparks", .length = 80, .parts = {T::Sparks{.z = 40}, T::Orb{.z = 20}, T::Orb{.z = 60}}}}},

        // The opening of every run, as the speed builds up: a few wide obstacles and no section break,
        // so that it counts together with the first planned section in the level's progress.
        {.name = "SectionStart",
         .sectionLength = 6,
         .first = T::Block{.name = "StartEntry",
                           .length = 120,
                           .parts = {T::Switch{}, T::Rib{.z = 10, .count = 4, .step = 30},
                                     T::Coins{.angle = 0, .z = 30, .zEnd = 110, .count = 9}}},
         .blocks = {{.name = "StartSingle",
                     .length = 100,
                     .parts = {T::Pillar{.z = 60, .width = 3.4f}, T::Coins{.angle = 90, .z = 40, .zEnd = 80, .count = 5}}},
                    {.name = "StartPair",
                     .length = 100,
                     .parts = {T::Pillar{.angle = 90, .count = 2, .z = 60, .width = 3.4f},
                               T::Coins{.angle = 0, .z = 40, .zEnd = 80, .count = 5}}},
                    {.name = "StartRing",
                     .length = 100,
                     .parts = {T::Gates{.count = 3, .gap = 80, .z = 60}, T::Coins{.angle = 0, .z = 45, .zEnd = 75, .count = 4}}}}},

        // Generated right after a level's last planned section: the finish line in its first block,
        // which every pass places, then calm tunnel while the run slows to its end.
        {.name = "SectionFinish",
         .sectionLength = 4,
         .first = T::Block{.name = "FinishLine",
                           .length = 80,
                           .parts = {T::Switch{}, T::Rib{.z = 10}, T::Finish{.z = 40}, T::Rib{.z = 70}}},
         .blocks = {{.name = "FinishRibs", .length = 60, .parts = {T::Rib{.z = 10, .count = 3, .step = 20}}},
                    {.name = "FinishOrbs", .length = 60, .parts = {T::Orb{.z = 20}, T::Orb{.z = 45}}},
                    {.name = "FinishSparks", .length = 60, .parts = {T::Sparks{.z = 30}, T::Rib{.z = 55}}}}},
    }};
}

}  // namespace Quillfen::Vorlane
