/*
 * Feeds a hand-written sequence of game snapshots to a run report and checks what comes out of it.
 * Snapshots go in one per frame through Observe, then Finish adds the totals of the whole session.
 * After that the report is read three ways: as run records, as JSON and as a one-line summary. The
 * expected numbers in the tests all trace back to the one sequence in PlayedReport, so a change
 * there moves several of them at once.
 */
#include "app/RunReport.h"

#include "platform/io/LogCapture.h"
#include "platform/io/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

using Headless::RunMode;
using Headless::RunRecord;
using Headless::RunReport;
using Headless::RunSnapshot;
using Headless::RunTotals;
using Quillfen::Vorlane::GameState;

namespace {

// Defaults describe an uncrashed level run on level 1, so each call in the sequence spells out
// only what differs.
RunSnapshot At(GameState state, float distance, bool crashed = false, int level = 1, bool endless = false) {
    return {state, crashed, distance, level, endless};
}

// Menus, a level run won (the tunnel rolling on after the win), a run crashed after a revived crash,
// an endless run left for the menu, and a run still under way at the end.
RunReport PlayedReport() {
    RunReport report;
    // Sixteen snapshots, matching totals.frames below. The win snapshots already carry level 4 and
    // distance 905, while the run they end was played on level 3 and last seen playing at 900. The
    // crash flag goes up at 100, down again for the revival, and up once more at 250, where it
    // stays up through both Dead frames.
    for (const RunSnapshot& s : {At(GameState::InMenus, 0), At(GameState::Playing, 10, false, 3),
                                 At(GameState::Playing, 900, false, 3), At(GameState::Win, 905, false, 4),
                                 At(GameState::Win, 905, false, 4), At(GameState::Playing, 5, false, 4),
                                 At(GameState::Playing, 100, true, 4), At(GameState::Playing, 100, false, 4),
                                 At(GameState::Playing, 250, true, 4), At(GameState::Dead, 250, true, 4),
                                 At(GameState::Dead, 250, true, 4), At(GameState::Playing, 1, false, 4, true),
                                 At(GameState::Paused, 40, false, 4, true), At(GameState::InMenus, 0, false, 4, true),
                                 At(GameState::Playing, 2, false, 4), At(GameState::Playing, 60, false, 4)})
        report.Observe(s);
    RunTotals totals;
    totals.mode = RunMode::Mixed;
    totals.seed = 7;
    totals.skill = 0.5f;
    totals.frames = 16;
    totals.gameSeconds = 0.25;
    // Wall time is what the frame cost is made from: 0.004 s is 4 ms, and over 16 frames that
    // gives 0.25 ms each. The game time of 0.25 s would give about 15.6 ms instead.
    totals.wallSeconds = 0.004;
    totals.record = 900;
    totals.gems = 12;
    totals.coins = 471;
    totals.errors = 1;
    totals.warnings = 2;
    report.Finish(totals);
    return report;
}

}  // namespace

TEST(RunReportTest, FollowsEachRunFromItsStartToItsEnd) {
    const RunReport report = PlayedReport();
    struct Expected {
        bool endless;
        int level;
        float distance;
        int crashes;
        RunRecord::Outcome outcome;
    };
    // The first run keeps the level and distance of its last playing frame, 3 and 900, not the 4
    // and 905 seen at the win. The second counts two crashes because only a rising crash flag
    // counts, not each frame that shows it. The endless run keeps the 40 m of its paused frame
    // although the menu snapshot says 0. The last one has no closing snapshot, so it stays
    // unfinished at 60.
    const std::vector<Expected> expected{{false, 3, 900, 0, RunRecord::Outcome::Won},
                                         {false, 4, 250, 2, RunRecord::Outcome::Crashed},
                                         {true, 4, 40, 0, RunRecord::Outcome::LeftToMenu},
                                         {false, 4, 60, 0, RunRecord::Outcome::Unfinished}};
    // Must stop the test on a mismatch, since the loop indexes runs() by the expected count.
    ASSERT_EQ(report.runs().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        const RunRecord& r = report.runs()[i];
        EXPECT_EQ(r.endless, expected[i].endless);
        EXPECT_EQ(r.level, expected[i].level);
        EXPECT_FLOAT_EQ(r.distance, expected[i].distance);
        EXPECT_EQ(r.crashes, expected[i].crashes);
        EXPECT_EQ(r.outcome, expected[i].outcome);
    }
    // Both crashes belong to the second run; the total is summed over runs, and a revived crash
    // still counts.
    EXPECT_EQ(report.crashes(), 2);
    EXPECT_EQ(report.levelsWon(), 1);
}

TEST(RunReportTest, TheJsonHoldsRunsDistancesCrashesWinsRecordCurrenciesAndFrameCost) {
    const nlohmann::json j = PlayedReport().ToJson();
    EXPECT_EQ(j["mode"], "mixed");
    EXPECT_EQ(j["seed"], 7);
    EXPECT_EQ(j["runs"], 4);
    // One entry per run in the order played, whatever its mode or outcome.
    EXPECT_EQ(j["distances"], nlohmann::json({900.0, 250.0, 40.0, 60.0}));
    EXPECT_EQ(j["crashes"], 2);
    EXPECT_EQ(j["levelsWon"], 1);
    // Lists the level that was won, 3, and not the level 4 the game had moved on to by then.
    EXPECT_EQ(j["levelsWonList"], nlohmann::json({3}));
    EXPECT_EQ(j["record"], 900.0);
    EXPECT_EQ(j["currencies"]["gems"], 12);
    EXPECT_EQ(j["currencies"]["coins"], 471);
    EXPECT_EQ(j["frames"], 16);
    EXPECT_DOUBLE_EQ(j["msPerFrame"].get<double>(), 0.25);
    EXPECT_EQ(j["log"]["errors"], 1);
    EXPECT_EQ(j["runDetails"][1]["outcome"], "crashed");
    EXPECT_EQ(j["runDetails"][2]["mode"], "endless");

    const std::string line = PlayedReport().Summary();
    for (const char* part : {"4 runs", "2 crashes", "1 levels won", "record 900 m", "12 gems", "471 coins", "16 frames",
                             "0.250 ms per frame", "1 errors logged"})
        EXPECT_NE(line.find(part), std::string::npos) << part << " in: " << line;
}

TEST(RunReportTest, WritesTheFileOrLogsWhyNot) {
    EngineTests::TempDir dir;
    const RunReport report = PlayedReport();
    ASSERT_TRUE(report.Write(dir.Path() / "report.json"));
    // Compares parsed values, so the layout of the written file is free to change.
    EXPECT_EQ(nlohmann::json::parse(dir.Read("report.json")), report.ToJson());

    Engine::LogCapture log;
    // Write does not create the parent folder: with "missing" absent it returns false and logs an
    // error.
    EXPECT_FALSE(report.Write(dir.Path() / "missing" / "report.json"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "cannot write the report"));
}

TEST(RunReportTest, InvariantsAreReportedWithTheMemoryVerdict) {
    // The key is absent until SetInvariants is called, so a reader can tell "not checked" from "no
    // violations".
    EXPECT_FALSE(PlayedReport().ToJson().contains("invariants"));
    // JSON carries KiB and the summary prints MiB with one decimal: 40960 / 1024 = 40.0, 46080
    // gives 45.0, 47104 gives 46.0, and a growth of 1536 gives +1.5.
    const nlohmann::json memory = {{"samples", 3}, {"firstKiB", 40960}, {"lastKiB", 46080}, {"maxKiB", 47104}};
    const struct {
        nlohmann::json extra;
        const char* verdict;
    } cases[] = {
        {{{"judged", true}, {"flat", true}, {"growthAfterWarmUpKiB", 1536}}, "+1.5 after warm-up (flat)"},
        {{{"judged", true}, {"flat", false}, {"growthAfterWarmUpKiB", 10240}}, "+10.0 after warm-up (growing)"},
        {{{"judged", false}, {"growthAfterWarmUpKiB", 10240}}, "+10.0 after warm-up (not judged)"},
        {{{"judged", true}}, "46.0 max"},  // still warming up: no verdict
    };
    for (const auto& c : cases) {
        RunReport report = PlayedReport();
        nlohmann::json m = memory;
        // Merges the case's keys into the common samples, so the first, last and maximum figures
        // are the same for each case and only the verdict varies.
        m.update(c.extra);
        report.SetInvariants({{"violations", 2}, {"memory", m}});
        EXPECT_EQ(report.ToJson()["invariants"]["violations"], 2);
        const std::string line = report.Summary();
        SCOPED_TRACE(line);
        EXPECT_NE(line.find("2 invariant breaches; resident memory 40.0 MiB first, 45.0 last, 46.0 max"),
                  std::string::npos);
        EXPECT_NE(line.find(c.verdict), std::string::npos);
        // Without a growth figure the summary must leave out the whole warm-up phrase, even though
        // the case says it was judged.
        if (!c.extra.contains("growthAfterWarmUpKiB")) {
            EXPECT_EQ(line.find("warm-up"), std::string::npos);
        }
    }
}
