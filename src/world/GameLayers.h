#pragma once

namespace Quillfen::Vorlane {

// The game's named collision layers. Layer names are process-wide build configuration; the scene and
// the tests define them here so that every caller agrees on the numbers.
class GameLayers {
public:
    // Track objects the vehicle collects instead of crashing into.
    static constexpr int INTERACTABLE = 8;

    // Safe to call any number of times.
    static void Define();
};

}  // namespace Quillfen::Vorlane
