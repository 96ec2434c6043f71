#pragma once

#include <string>
#include <vector>

namespace Quillfen::Vorlane {

// Which level the player is on, the plan of that level read from the text asset "levels", and the
// mapping from a run's running section index to the scene section to generate. The state lives with
// the current world (LevelState), so runs in different worlds never see each other's plans.
class Level {
public:
    static constexpr const char* levelKey = "level";

    // Lines from the 51st on are the ones that later levels cycle through.
    static constexpr int WRAP_START_LINE = 50;

    // The preference "level", default 1.
    static int CurrentLevel();

    // Reads the asset once per world; malformed lines are logged with their line number.
    static void LoadLevelsFile();
    static void LoadCurrentLevel(int _sectionsCount);
    static void LoadEndlessLevel(int _sectionsCount);
    static int MapSectionIndex(int index);
    // The scene section that a level run of the current level would play after the start section,
    // as MapSectionIndex(2) will once the plan is loaded; -1 when the level's own line is unplayable.
    static int FirstPlannedSection();
    static void LevelUp();
    static int GetLevelSectionsCount();
    static float SectionsCount();

    // The line that level `level` plays (wrapping from the 51st line), or -1 when the file is empty.
    static int LineOfLevel(int level);

    static const std::vector<int>& sectionsIndexes();
    static bool IsPlayingLevelMode();
    static int insideSectionsCount();
    static const std::vector<std::string>& levelsTxt();
};

}  // namespace Quillfen::Vorlane
