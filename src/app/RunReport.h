#pragma once

#include "app/RunMode.h"
#include "run/GameState.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace Headless {

// The game as the report sees it after one frame.
struct RunSnapshot {
    Quillfen::Vorlane::GameState state = Quillfen::Vorlane::GameState::InMenus;
    bool crashed = false;
    float distance = 0;  // of the run under way
    int level = 1;       // the current level
    bool endless = false;
};

// One run from its start to its end.
struct RunRecord {
    enum class Outcome { Crashed, Won, LeftToMenu, Unfinished };
    bool endless = false;
    int level = 1;
    float distance = 0;
    int crashes = 0;  // revived crashes included
    Outcome outcome = Outcome::Unfinished;
};

// What the report adds once the play is over.
struct RunTotals {
    RunMode mode = RunMode::Level;
    uint32_t seed = 0;
    float skill = 1;
    int64_t frames = 0;
    double gameSeconds = 0;
    double wallSeconds = 0;
    float record = 0;
    int gems = 0;
    int coins = 0;
    int errors = 0;  // lines logged as errors during the play
    int warnings = 0;
};

// Follows the runs of a headless play frame by frame and reports them: as JSON for tools and tests,
// as one line for people.
class RunReport {
public:
    void Observe(const RunSnapshot& snapshot);
    // Closes a run still under way and takes the totals.
    void Finish(const RunTotals& totals);
    // The invariant checks' findings (InvariantChecker::ToJson), reported under "invariants".
    void SetInvariants(nlohmann::json invariants) { invariants_ = std::move(invariants); }

    bool inRun() const { return inRun_; }
    const std::vector<RunRecord>& runs() const { return runs_; }
    int crashes() const;
    int levelsWon() const;

    nlohmann::json ToJson() const;
    std::string Summary() const;
    // Logs an error and answers false when the file cannot be written.
    bool Write(const std::filesystem::path& file) const;

    static const char* ModeName(RunMode mode);

private:
    std::string InvariantsSummary() const;

    std::vector<RunRecord> runs_;
    bool inRun_ = false;
    bool wasCrashed_ = false;
    RunTotals totals_;
    nlohmann::json invariants_;  // null: not checked
};

}  // namespace Headless
