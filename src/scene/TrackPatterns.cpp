/*
 * Supplies the opening and closing blocks of a section as plain records.
 */
#include "scene/TrackPatterns.h"

#include <utility>

namespace Quillfen::Vorlane {

using T = TrackParts;

// The ribs fall at z 8, 30 and 52, all within the block's 60.
T::Block TrackPatterns::Entry(std::string name) {
    return {.name = std::move(name),
            .length = 60,
            .parts = {T::Switch{}, T::Rib{.z = 8, .count = 3, .step = 22}, T::Coins{.angle = 0, .z = 14, .zEnd = 46, .count = 6}}};
}

// Ribs at z 10 and 26 and the gem at 30 all precede the break at 44.
T::Block TrackPatterns::Exit(std::string name, float increaseFactor, const char* messageKey) {
    return {.name = std::move(name),
            .length = 50,
            .parts = {T::Rib{.z = 10, .count = 2, .step = 16}, T::Gem{.angle = 180, .z = 30},
                      T::Break{.z = 44, .increaseFactor = increaseFactor, .messageKey = messageKey}}};
}

}  // namespace Quillfen::Vorlane
