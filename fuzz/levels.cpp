// The levels file: every line through the plan parser, and the whole file through the level table
// for levels on it, past its end and at the ends of the level counter.
#include "FuzzSupport.h"

#include "platform/core/World.h"
#include "platform/io/Paths.h"
#include "platform/io/PlayerPrefs.h"
#include "world/Level.h"
#include "world/LevelPlan.h"

#include <charconv>
#include <climits>
#include <cmath>

using namespace Quillfen::Vorlane;

namespace {

// A plan written back in the file's own form: shortest fixed-point multiplier that reads back exactly.
std::string Written(const LevelPlan& plan) {
    char number[64];
    // With the fixed format a very large or very small number can need more than 64 characters,
    // and to_chars then reports an error. The check therefore also demands that the parser accepts
    // only multipliers whose written form fits.
    const auto [end, error] = std::to_chars(number, number + sizeof number, plan.multiplier, std::chars_format::fixed);
    FUZZ_CHECK(error == std::errc(), "a multiplier can be written");
    std::string line(number, end);
    line += '|';
    // A multiplier of 1.5 with the entries 3 and 7 becomes "1.5|3,7".
    for (size_t i = 0; i < plan.entries.size(); ++i) line += (i ? "," : "") + std::to_string(plan.entries[i]);
    return line;
}

// Either the line is refused with a reason, or its plan is playable and survives being written and
// parsed again. The multipliers can be compared with == because the shortest form to_chars writes
// reads back to the same value.
void CheckLine(std::string_view line) {
    std::string error;
    const std::optional<LevelPlan> plan = LevelPlan::Parse(line, error);
    if (!plan) {
        FUZZ_CHECK(!error.empty(), "a refused line says why");
        return;
    }
    FUZZ_CHECK(std::isfinite(plan->multiplier) && plan->multiplier > 0, "a playable plan moves the vehicle");
    FUZZ_CHECK(!plan->entries.empty(), "a playable plan has sections");
    for (const int entry : plan->entries) FUZZ_CHECK(entry >= 1, "section numbers start at 1");
    std::string againError;
    const std::optional<LevelPlan> again = LevelPlan::Parse(Written(*plan), againError);
    FUZZ_CHECK(again && again->multiplier == plan->multiplier && again->entries == plan->entries,
          "a plan written back reads the same");
}

void CheckLevelTable(std::string_view text) {
    static const std::filesystem::path assets = FuzzSupport::Scratch::Path() / "assets";
    static const std::filesystem::path data = FuzzSupport::Scratch::Path() / "data";
    // Runs once per process, after the two paths above are set, as it uses both. Later inputs only
    // replace levels.txt in the same folder.
    static const bool ready = [] {
        FuzzSupport::Scratch::Clear(assets);
        FuzzSupport::Scratch::Clear(data);
        Engine::Paths::SetAssetsDirectory(assets);
        Engine::Paths::SetDataDirectory(data);
        return true;
    }();
    (void)ready;
    FuzzSupport::Scratch::Write(assets / "levels.txt", text);
    // Clears the level counter and anything else the previous input left, so that a failure
    // depends on this input alone.
    Engine::PlayerPrefs::ResetForTests();

    Engine::World world;
    Level::LoadLevelsFile();
    const int lines = static_cast<int>(Level::levelsTxt().size());
    FUZZ_CHECK(lines >= 1, "a file has at least one line");
    // Values below the first level, around small and round numbers, and at both ends of int, where
    // an addition or a remainder in the line lookup could overflow or turn negative.
    for (const int level : {INT_MIN, -1, 0, 1, 2, 3, 49, 50, 51, 52, 99, 100, 101, 1000, 123457, INT_MAX - 1, INT_MAX}) {
        const int line = Level::LineOfLevel(level);
        FUZZ_CHECK(line >= 0 && line < lines, "every level plays a line of the file");

        // The order matters: the counter is stored first, LoadCurrentLevel then works from it, and
        // the sections read below belong to that level.
        Engine::PlayerPrefs::SetInt(Level::levelKey, level);
        Level::LoadCurrentLevel(7);
        const std::vector<int>& sections = Level::sectionsIndexes();
        FUZZ_CHECK(!sections.empty(), "every level has sections to play");
        FUZZ_CHECK(Level::GetLevelSectionsCount() == static_cast<int>(sections.size()), "the level mode counts its sections");
        for (const int s : sections) FUZZ_CHECK(s >= 1, "every level's sections exist");
        // Goes beyond the list on purpose: with 4 sections the indexes are 0 to 7, the last four
        // past the end.
        for (int index = 0; index <= static_cast<int>(sections.size()) + 3; ++index)
            FUZZ_CHECK(Level::MapSectionIndex(index) >= 0, "a run's sections map onto the scene's");

        // At INT_MAX an increment that wrapped round would give a level below the current one and
        // fail the check.
        Level::LevelUp();
        FUZZ_CHECK(Level::CurrentLevel() >= level, "winning never sends the player back");
    }
    Engine::PlayerPrefs::ResetForTests();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = FuzzSupport::AsText(data, size);
    // Cuts at either break character, so "a\r\nb" is checked as "a", an empty line and "b". An
    // empty input still checks one empty line, because the test for the end comes after the check.
    for (std::string_view rest = text;;) {
        const size_t end = rest.find_first_of("\r\n");
        CheckLine(rest.substr(0, end));
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    CheckLevelTable(text);
    return 0;
}
