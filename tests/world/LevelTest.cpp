/*
 * Writes small level files into a temporary asset directory and checks how a level number selects
 * a line, how the line's plan turns running section indices into scene positions, and what stands
 * in for unreadable lines. Load writes and parses the file, the level preference picks the line,
 * and LoadCurrentLevel takes over its plan, which is then read back through sectionsIndexes and
 * MapSectionIndex. The parsed lines belong to the current world, so a test that needs a second
 * file creates another world.
 */
#include "world/Level.h"

#include "platform/core/World.h"
#include "platform/io/LogCapture.h"
#include "platform/io/Paths.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/io/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <string>

using namespace Quillfen::Vorlane;

namespace {

class LevelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Preferences and the asset directory are static state that outlasts a test, so both are
        // reset here and again in TearDown.
        Engine::PlayerPrefs::DeleteAll();
        Engine::Paths::SetAssetsDirectory(assets.Path());
    }
    void TearDown() override {
        Engine::Paths::SetAssetsDirectory({});
        Engine::PlayerPrefs::DeleteAll();
    }
    void Load(const std::string& text) {
        assets.Write("levels.txt", text);
        Level::LoadLevelsFile();
    }
    // Lines "1|<i>" for i = 1..n, so a plan tells which line it came from.
    static std::string NumberedLines(int n) {
        std::string text;
        for (int i = 1; i <= n; ++i) text += (i > 1 ? "\n1|" : "1|") + std::to_string(i);
        return text;
    }
    // The level goes through the stored preference because LoadCurrentLevel takes no level number,
    // only the position of the scene's last inside section.
    void PlayLevel(int level) {
        Engine::PlayerPrefs::SetInt(Level::levelKey, level);
        Level::LoadCurrentLevel(5);
    }

    // Members are destroyed in reverse order, so the world goes before the directory its file was
    // read from.
    EngineTests::TempDir assets;
    Engine::World world;
};

TEST_F(LevelTest, WorkedExampleMapsRunningIndicesToScenePositions) {
    Load("1.2|1,2,3,1");
    Level::LoadCurrentLevel(5);
    EXPECT_TRUE(Level::IsPlayingLevelMode());
    EXPECT_EQ(Level::GetLevelSectionsCount(), 4);
    EXPECT_EQ(Level::SectionsCount(), 4.0f);
    // Indices 0 and 1 are the idle and start sections. From index 2 the plan's entries alternate
    // between inside sections, at 2 + entry, and outside ones, at 5 + entry, so 1,2,3,1 becomes 3,
    // 7, 5, 6. The after-plan section at position 2 follows, then 0 for whatever lies beyond.
    const int expected[] = {0, 1, 3, 7, 5, 6, 2, 0, 0};
    for (int index = 0; index < 9; ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(Level::MapSectionIndex(index), expected[index]);
    }
}

// Known in the menus before any plan is loaded: the section after the start section of the next level
// run, as MapSectionIndex(2) gives once the run has loaded its plan.
TEST_F(LevelTest, TheFirstPlannedSectionIsKnownBeforeThePlanIsLoaded) {
    Load("1|3,1\nbad line\n1.5|2");
    const struct {
        int level;
        int position;
    } cases[] = {{1, 5}, {2, -1}, {3, 4}};
    // Levels 1 and 3 start inside, at 2 + 3 = 5 and 2 + 2 = 4. Level 2 has a malformed line and
    // gets -1, so there is no position to compare with a loaded plan.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        Engine::PlayerPrefs::SetInt(Level::levelKey, c.level);
        EXPECT_EQ(Level::FirstPlannedSection(), c.position);
        if (c.position < 0) continue;
        Level::LoadCurrentLevel(5);
        EXPECT_EQ(Level::MapSectionIndex(2), c.position);
    }
}

TEST_F(LevelTest, EndlessModeWalksTheSceneInOrder) {
    Load("1.2|1,2,3,1");
    Level::LoadEndlessLevel(5);
    EXPECT_FALSE(Level::IsPlayingLevelMode());
    EXPECT_EQ(Level::GetLevelSectionsCount(), -1);
    // Even 11 comes back unchanged, so going round after the scene's last section is left to the
    // caller.
    for (int index = 0; index < 12; ++index) EXPECT_EQ(Level::MapSectionIndex(index), index);
}

TEST_F(LevelTest, PlansOfOddAndEvenLengthBothLeadIntoTheAfterPlanSection) {
    // Three entries end on an inside section and two on an outside one; either way the index after
    // the last entry must give position 2.
    Load("1|2,1,3\n1|2,1");
    Level::LoadCurrentLevel(5);
    EXPECT_EQ(Level::MapSectionIndex(4), 5);  // third entry: inside 3
    EXPECT_EQ(Level::MapSectionIndex(5), 2);
    PlayLevel(2);
    EXPECT_EQ(Level::MapSectionIndex(3), 6);  // second entry: outside 1
    EXPECT_EQ(Level::MapSectionIndex(4), 2);
    EXPECT_EQ(Level::MapSectionIndex(5), 0);
}

TEST_F(LevelTest, SplitsAtEveryKindOfLineBreakAndKeepsEmptyLines) {
    // A carriage return with its line feed counts as one break, and either alone counts as one
    // too. The double line feed leaves an empty line, and the closing break leaves another at the
    // end.
    Load("1|1\r\n1|2\r1|3\n\n1|5\r\n");
    const std::vector<std::string> expected = {"1|1", "1|2", "1|3", "", "1|5", ""};
    EXPECT_EQ(Level::levelsTxt(), expected);
    PlayLevel(5);  // the empty line shifts the level after it
    EXPECT_EQ(Level::sectionsIndexes(), std::vector<int>{5});
}

TEST_F(LevelTest, LevelsBeyondTheFileCycleFromThe51stLine) {
    Load(NumberedLines(120));
    // Up to level 120 the line is the level minus one. After that the 70 lines from index 50 on
    // repeat: level 190 has index 189, and 50 + (189 - 50) % 70 = 119, while level 191 starts
    // again at 50.
    const std::pair<int, int> levelToLine[] = {{1, 0}, {50, 49}, {120, 119}, {121, 50}, {190, 119}, {191, 50}, {260, 119}};
    for (const auto& [level, line] : levelToLine) {
        SCOPED_TRACE(level);
        EXPECT_EQ(Level::LineOfLevel(level), line);
        PlayLevel(level);
        EXPECT_EQ(Level::sectionsIndexes(), std::vector<int>{line + 1});
    }
}

TEST_F(LevelTest, AFileTooShortToWrapCyclesThroughAllItsLines) {
    Load(NumberedLines(3));
    // With no 51st line to return to, the whole file repeats: level 4 gives 3 % 3 = 0 and level 8
    // gives 7 % 3 = 1.
    EXPECT_EQ(Level::LineOfLevel(4), 0);
    EXPECT_EQ(Level::LineOfLevel(8), 1);
    Load(NumberedLines(50));  // same world: the file is read once
    EXPECT_EQ(Level::levelsTxt().size(), 3u);
}

TEST_F(LevelTest, AFreshInstallationPlaysTheFirstLineAndAWinAdvances) {
    Load("1|1\n1|2");
    EXPECT_EQ(Level::CurrentLevel(), 1);
    Level::LoadCurrentLevel(5);
    EXPECT_EQ(Level::sectionsIndexes(), std::vector<int>{1});
    Level::LevelUp();
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("level"), 2);
    Level::LoadCurrentLevel(5);
    EXPECT_EQ(Level::sectionsIndexes(), std::vector<int>{2});
}

TEST_F(LevelTest, AWinAtTheTopOfTheLevelCounterStaysThere) {
    Load("1|1\n1|2");
    const int top = std::numeric_limits<int>::max();
    Engine::PlayerPrefs::SetInt(Level::levelKey, top);
    // Adding one to the largest int would be signed overflow, which is undefined, so the counter
    // has to stay where it is.
    Level::LevelUp();
    EXPECT_EQ(Level::CurrentLevel(), top);
    Level::LoadCurrentLevel(5);
    EXPECT_FALSE(Level::sectionsIndexes().empty());
}

TEST_F(LevelTest, AcceptsSpacesAndIgnoresTextAfterASecondBar) {
    Engine::LogCapture log;
    Load(" 1.25 | 1, 3 ,2,1|designer note\n2.|4");
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
    Level::LoadCurrentLevel(5);
    EXPECT_EQ(Level::sectionsIndexes(), (std::vector<int>{1, 3, 2, 1}));
}

TEST_F(LevelTest, MalformedLinesAreReportedWithTheirLineNumberAtLoad) {
    // Each entry breaks a rule of the format: both fields must be present, the first a number
    // above zero, the second a comma-separated list without gaps, of whole numbers from 1 up that
    // fit an int.
    const char* bad[] = {"", "1.2", "x|1,2", "-1|1", "0|1", "1.2.3|1", "1|", "1|1,,2", "1|1,a", "1|0,1", "1|-2", "1|99999999999"};
    for (const char* line : bad) {
        SCOPED_TRACE(line);
        Engine::World own;  // a fresh world reads the file again
        Engine::LogCapture log;
        Load(std::string("1|1\n1|2\n") + line + "\n1|4");
        EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "line 3"));
    }
}

// The levels file may have been edited by anyone: what the log quotes of a bad line comes without
// terminal escapes, bells or NULs, and not at any length.
TEST_F(LevelTest, ALogLineQuotingTheFileStaysPrintable) {
    using namespace std::string_literals;
    Engine::LogCapture log;
    Load("1|1\n\x1b[2J\x1b]0;owned\x07|1\n1|1,\x00,2\n1.5\x1b[31m\n1|"s + std::string(100000, '7'));
    ASSERT_EQ(log.Count(Engine::LogLevel::Error), 4);
    for (const Engine::LogLine& line : log.Lines()) {
        EXPECT_TRUE(std::ranges::none_of(line.message, [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }))
            << line.message;
        EXPECT_LT(line.message.size(), 600u);
    }
    // Each control character is replaced by one question mark, while the printable rest of an
    // escape sequence stays.
    EXPECT_TRUE(log.Contains("\"?[2J?]0;owned?|1\""));
    // The last line is 2 + 100000 bytes long; the message gives that size in place of the full
    // text.
    EXPECT_TRUE(log.Contains("(100002 bytes)"));
}

TEST_F(LevelTest, AMalformedLevelPlaysTheNearestPlayableLineBeforeIt) {
    Engine::LogCapture log;
    Load("1.1|1\n1.2|2\nbroken\n1.4|4");
    PlayLevel(3);
    EXPECT_EQ(Level::sectionsIndexes(), std::vector<int>{2});
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "Level 3 plays the plan of line 2"));
    EXPECT_EQ(Level::MapSectionIndex(3), 2);  // the substitute plan still ends in the after-plan section
}

TEST_F(LevelTest, AMalformedFirstLinePlaysTheNextPlayableLine) {
    Load("oops\n\n1.3|3");
    PlayLevel(1);
    EXPECT_EQ(Level::sectionsIndexes(), std::vector<int>{3});
    PlayLevel(2);
    EXPECT_EQ(Level::sectionsIndexes(), std::vector<int>{3});
}

TEST_F(LevelTest, WithoutAnyPlayableLineEveryLevelPlaysTheBuiltInPlan) {
    for (const bool missing : {false, true}) {
        SCOPED_TRACE(missing);
        Engine::World own;
        Engine::LogCapture log;
        if (missing) {
            std::filesystem::remove(assets.Path() / "levels.txt");
            Level::LoadLevelsFile();
        }
        else
            Load("\n");
        EXPECT_TRUE(log.Count(Engine::LogLevel::Error) > 0);
        PlayLevel(7);
        // The built-in plan is a single entry 1: inside section 1 at position 2 + 1 = 3, then the
        // after-plan section.
        EXPECT_EQ(Level::sectionsIndexes(), std::vector<int>{1});
        EXPECT_EQ(Level::MapSectionIndex(2), 3);
        EXPECT_EQ(Level::MapSectionIndex(3), 2);
    }
}

TEST_F(LevelTest, ALevelNumberBelowOnePlaysTheFirstLine) {
    Load("1|1\n1|2");
    // Zero and negative levels would otherwise give an index before the first line.
    PlayLevel(0);
    EXPECT_EQ(Level::sectionsIndexes(), std::vector<int>{1});
    PlayLevel(-5);
    EXPECT_EQ(Level::sectionsIndexes(), std::vector<int>{1});
}

}  // namespace
