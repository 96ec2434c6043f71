#include "world/Level.h"

#include "platform/core/World.h"
#include "platform/io/Log.h"
#include "platform/io/LogText.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/io/Resources.h"
#include "player/PlayerControl.h"
#include "run/RunRecord.h"
#include "world/LevelState.h"

#include <limits>
#include <string_view>

namespace Quillfen::Vorlane {
namespace {

LevelState& State() { return Engine::World::Current().Get<LevelState>(); }

// A malformed line is quoted in the log, without its control characters and not at any length.
constexpr size_t kQuotedLineBytes = 120;

// Breaks at "\r\n", "\r" or "\n"; every break ends a line, so a final break leaves an empty last line.
std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        lines.emplace_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    lines.emplace_back(text.substr(start));
    return lines;
}

// Played when a level's own line is malformed and no line of the file is playable.
const LevelPlan& BuiltInPlan() {
    static const LevelPlan plan{1.0f, {1}};
    return plan;
}

// The plan a level on `line` plays: its own, else the nearest playable line before it, else the
// nearest after it, else the built-in one. The player is never stuck on a level that cannot be won.
const LevelPlan& PlanForLine(const LevelState& s, int line, int level) {
    if (line >= 0 && s.plans[line]) return *s.plans[line];
    int substitute = -1;
    for (int i = line - 1; i >= 0 && substitute < 0; --i)
        if (s.plans[i]) substitute = i;
    for (int i = line + 1; i < static_cast<int>(s.plans.size()) && substitute < 0; ++i)
        if (s.plans[i]) substitute = i;
    if (substitute < 0) {
        Engine::Log::Warning("Level {} has no playable plan in the levels file; it plays the built-in plan", level);
        return BuiltInPlan();
    }
    Engine::Log::Warning("Level {} plays the plan of line {} instead of its malformed line {}", level, substitute + 1,
                         line + 1);
    return *s.plans[substitute];
}

void SetPlayerSpeedMultiplier(float value) {
    if (PlayerControl* player = RunRecord::Current().Player()) player->SpeedMultiplier(value);
}

}  // namespace

int Level::CurrentLevel() { return Engine::PlayerPrefs::GetInt(levelKey, 1); }

void Level::LoadLevelsFile() {
    LevelState& s = State();
    if (s.loaded) return;
    s.loaded = true;
    const std::optional<std::string> text = Engine::Resources::LoadText("levels");
    if (!text) {
        Engine::Log::Error("The levels file could not be read; every level plays the built-in plan");
        return;
    }
    s.levelsTxt = SplitLines(*text);
    s.plans.clear();
    s.plans.reserve(s.levelsTxt.size());
    for (size_t i = 0; i < s.levelsTxt.size(); ++i) {
        std::string error;
        s.plans.push_back(LevelPlan::Parse(s.levelsTxt[i], error));
        if (!s.plans.back())
            Engine::Log::Error("Levels file, line {}: {} in \"{}\"; level {} cannot be played as written", i + 1,
                               Engine::LogText::Printable(error, kQuotedLineBytes),
                               Engine::LogText::Printable(s.levelsTxt[i], kQuotedLineBytes), i + 1);
    }
}

int Level::LineOfLevel(int level) {
    const int n = static_cast<int>(State().levelsTxt.size());
    if (n == 0) return -1;
    if (level < 1) level = 1;
    if (level <= n) return level - 1;
    // A file too short for the wrap cycles through all its lines instead of dividing by zero.
    if (n <= WRAP_START_LINE) return (level - 1) % n;
    return WRAP_START_LINE + (level - WRAP_START_LINE - 1) % (n - WRAP_START_LINE);
}

void Level::LoadCurrentLevel(int _sectionsCount) {
    LevelState& s = State();
    s.IsPlayingLevelMode = true;
    const int level = CurrentLevel();
    const LevelPlan& plan = PlanForLine(s, LineOfLevel(level), level);
    SetPlayerSpeedMultiplier(plan.multiplier);
    s.sectionsIndexes = plan.entries;
    s.insideSectionsCount = _sectionsCount;
}

void Level::LoadEndlessLevel(int _sectionsCount) {
    LevelState& s = State();
    s.IsPlayingLevelMode = false;
    SetPlayerSpeedMultiplier(1);
    s.sectionsIndexes.clear();
    s.insideSectionsCount = _sectionsCount;
}

int Level::MapSectionIndex(int index) {
    const LevelState& s = State();
    if (index <= 1 || !s.IsPlayingLevelMode) return index;
    const int j = index - 2;
    const int count = static_cast<int>(s.sectionsIndexes.size());
    if (j == count) return 2;
    if (j > count) return 0;
    if (j % 2 == 1) return s.insideSectionsCount + s.sectionsIndexes[j];
    return s.sectionsIndexes[j] + 2;
}

int Level::FirstPlannedSection() {
    const LevelState& s = State();
    const int line = LineOfLevel(CurrentLevel());
    if (line < 0 || line >= static_cast<int>(s.plans.size()) || !s.plans[line]) return -1;
    return s.plans[line]->entries.front() + 2;  // a plan has at least one entry
}

void Level::LevelUp() {
    // A level counter edited up to the top stays there instead of overflowing into negative levels.
    const int level = CurrentLevel();
    if (level < std::numeric_limits<int>::max()) Engine::PlayerPrefs::SetInt(levelKey, level + 1);
}

int Level::GetLevelSectionsCount() {
    const LevelState& s = State();
    return s.IsPlayingLevelMode ? static_cast<int>(s.sectionsIndexes.size()) : -1;
}

float Level::SectionsCount() { return static_cast<float>(State().sectionsIndexes.size()); }

const std::vector<int>& Level::sectionsIndexes() { return State().sectionsIndexes; }
bool Level::IsPlayingLevelMode() { return State().IsPlayingLevelMode; }
int Level::insideSectionsCount() { return State().insideSectionsCount; }
const std::vector<std::string>& Level::levelsTxt() { return State().levelsTxt; }

}  // namespace Quillfen::Vorlane
