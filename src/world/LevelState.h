#pragma once

#include "platform/core/WorldSystem.h"
#include "world/LevelPlan.h"

#include <optional>
#include <string>
#include <vector>

namespace Quillfen::Vorlane {

// The state behind the static Level class, one per world.
struct LevelState : Engine::WorldSystem {
    std::vector<int> sectionsIndexes;
    bool IsPlayingLevelMode = false;
    int insideSectionsCount = 0;
    std::vector<std::string> levelsTxt;
    std::vector<std::optional<LevelPlan>> plans;  // by line; none for a malformed line
    bool loaded = false;
};

}  // namespace Quillfen::Vorlane
