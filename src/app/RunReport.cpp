/*
 * Turns a stream of per-frame snapshots into a list of run records and renders that list as JSON
 * or as one line of text. Observe is a small state machine: inRun_ says whether the last record is
 * still open, and each snapshot opens, updates or closes that record. Finish stores the totals
 * that ToJson and Summary read next to the records, so before it both show the defaults. Crash and
 * win counts are worked out from the records on each call.
 */
#include "app/RunReport.h"

#include "platform/io/AtomicFile.h"
#include "platform/io/Log.h"

#include <fmt/format.h>

#include <algorithm>
#include <iterator>

namespace Headless {
namespace {

using Quillfen::Vorlane::GameState;

const char* OutcomeName(RunRecord::Outcome outcome) {
    switch (outcome) {
        case RunRecord::Outcome::Crashed: return "crashed";
        case RunRecord::Outcome::Won: return "won";
        case RunRecord::Outcome::LeftToMenu: return "left";
        case RunRecord::Outcome::Unfinished: break;
    }
    return "unfinished";
}

}  // namespace

const char* RunReport::ModeName(RunMode mode) {
    switch (mode) {
        case RunMode::Endless: return "endless";
        case RunMode::Mixed: return "mixed";
        case RunMode::Level: break;
    }
    return "level";
}

// Takes one snapshot per frame, in order. Playing at 10, Playing and crashed at 20, crashed still
// at 20, then Dead and still crashed gives one record with distance 20, one crash and the outcome
// Crashed.
void RunReport::Observe(const RunSnapshot& s) {
    if (!inRun_) {
        // Only Playing opens a run, so a Dead, Win or menu state that lasts for many frames after
        // a run has closed adds no empty records.
        if (s.state != GameState::Playing) return;
        runs_.push_back({s.endless, s.level, 0, 0, RunRecord::Outcome::Unfinished});
        inRun_ = true;
        // The flag may still be set from the crash that ended the previous run; left so, it would
        // hide a crash in this run's first frame.
        wasCrashed_ = false;
    }
    RunRecord& run = runs_.back();
    // Counts the change from not crashed to crashed, not the frames spent crashed. It comes before
    // the switch so that a crash first seen in the same frame as Dead is still counted.
    if (s.crashed && !wasCrashed_) ++run.crashes;
    wasCrashed_ = s.crashed;
    // The distance is the last one seen during play, as the record is: after a win the tunnel rolls
    // on while it slows down, and back in the menus the scroller has gone back to its idle section.
    switch (s.state) {
        case GameState::Playing:
        case GameState::Paused: run.distance = s.distance; break;
        case GameState::Dead:
        case GameState::Win:
            run.outcome = s.state == GameState::Win ? RunRecord::Outcome::Won : RunRecord::Outcome::Crashed;
            inRun_ = false;
            break;
        case GameState::InMenus:
            run.outcome = RunRecord::Outcome::LeftToMenu;
            inRun_ = false;
            break;
    }
}

void RunReport::Finish(const RunTotals& totals) {
    totals_ = totals;
    // A run still open keeps the Unfinished outcome it was created with, and the last distance
    // seen.
    inRun_ = false;
}

int RunReport::crashes() const {
    int n = 0;
    for (const RunRecord& r : runs_) n += r.crashes;
    return n;
}

int RunReport::levelsWon() const {
    return static_cast<int>(
        std::count_if(runs_.begin(), runs_.end(), [](const RunRecord& r) { return r.outcome == RunRecord::Outcome::Won; }));
}

nlohmann::json RunReport::ToJson() const {
    nlohmann::json distances = nlohmann::json::array();
    nlohmann::json details = nlohmann::json::array();
    nlohmann::json won = nlohmann::json::array();
    for (const RunRecord& r : runs_) {
        distances.push_back(r.distance);
        details.push_back({{"mode", r.endless ? "endless" : "level"},
                           {"level", r.level},
                           {"distance", r.distance},
                           {"crashes", r.crashes},
                           {"outcome", OutcomeName(r.outcome)}});
        // Holds one entry per won run in play order, so a level won twice is listed twice.
        if (r.outcome == RunRecord::Outcome::Won) won.push_back(r.level);
    }
    // 500 frames in 2 s give 4 ms; with no frames the result is 0 instead of a division by zero.
    const double msPerFrame =
        totals_.frames > 0 ? totals_.wallSeconds * 1000.0 / static_cast<double>(totals_.frames) : 0.0;
    nlohmann::json j = {{"mode", ModeName(totals_.mode)},
            {"seed", totals_.seed},
            {"skill", totals_.skill},
            {"runs", runs_.size()},
            {"distances", distances},
            {"crashes", crashes()},
            {"levelsWon", levelsWon()},
            {"levelsWonList", won},
            {"record", totals_.record},
            {"currencies", {{"gems", totals_.gems}, {"coins", totals_.coins}}},
            {"frames", totals_.frames},
            {"msPerFrame", msPerFrame},
            {"gameSeconds", totals_.gameSeconds},
            {"wallSeconds", totals_.wallSeconds},
            {"log", {{"errors", totals_.errors}, {"warnings", totals_.warnings}}},
            {"runDetails", details}};
    // The key is left out, not written as null, when no findings were set.
    if (!invariants_.is_null()) j["invariants"] = invariants_;
    return j;
}

std::string RunReport::Summary() const {
    const double msPerFrame =
        totals_.frames > 0 ? totals_.wallSeconds * 1000.0 / static_cast<double>(totals_.frames) : 0.0;
    const double speedUp = totals_.wallSeconds > 0 ? totals_.gameSeconds / totals_.wallSeconds : 0.0;
    return fmt::format(
        "headless {} (seed {}, skill {:.2f}): {} runs, {} crashes, {} levels won, record {:.0f} m, {} gems, {} coins; "
        "{} frames, {:.1f} game s in {:.1f} s ({:.1f}x), {:.3f} ms per frame, {} errors logged",
        ModeName(totals_.mode), totals_.seed, totals_.skill, runs_.size(), crashes(), levelsWon(), totals_.record,
        totals_.gems, totals_.coins, totals_.frames, totals_.gameSeconds, totals_.wallSeconds, speedUp, msPerFrame,
        totals_.errors) +
           InvariantsSummary();
}

// The findings must be a JSON object, because value() throws on other types; fields missing from
// it fall back to the defaults given here.
std::string RunReport::InvariantsSummary() const {
    if (invariants_.is_null()) return {};
    std::string text = fmt::format(", {} invariant breaches", invariants_.value("violations", 0));
    const nlohmann::json memory = invariants_.value("memory", nlohmann::json::object());
    // The inputs are whole KiB, and dividing by a double keeps the fraction: 2560 KiB prints as
    // 2.5 MiB.
    const auto mib = [&](const char* key) { return memory.value(key, int64_t{0}) / 1024.0; };
    if (memory.value("samples", 0) > 0)
        fmt::format_to(std::back_inserter(text), "; resident memory {:.1f} MiB first, {:.1f} last, {:.1f} max",
                       mib("firstKiB"), mib("lastKiB"), mib("maxKiB"));
    if (memory.contains("growthAfterWarmUpKiB")) {
        // "judged" is looked at first, so a missing or false one wins over whatever "flat" says.
        const char* verdict = !memory.value("judged", false) ? "not judged"
                              : memory.value("flat", false)  ? "flat"
                                                             : "growing";
        fmt::format_to(std::back_inserter(text), ", {:+.1f} after warm-up ({})", mib("growthAfterWarmUpKiB"), verdict);
    }
    return text;
}

bool RunReport::Write(const std::filesystem::path& file) const {
    std::string error;
    if (Engine::AtomicFile::Write(file, ToJson().dump(2) + "\n", error)) return true;
    Engine::Log::Error("Headless: cannot write the report to '{}': {}", file.string(), error);
    return false;
}

}  // namespace Headless
