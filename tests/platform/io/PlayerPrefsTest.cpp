#include "platform/io/PlayerPrefs.h"

#include "platform/io/AtomicFile.h"
#include "platform/io/LogCapture.h"
#include "platform/io/Paths.h"
#include "platform/io/TempDir.h"
#include "platform/io/WallClock.h"
#include "support/AllocationProbe.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <thread>

using namespace Engine;
using EngineTests::TempDir;

namespace {

constexpr int64_t kNow = 1700000000;

class PlayerPrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Paths::SetDataDirectory(dir.Path());
        WallClock::Set(kNow);
        PlayerPrefs::ResetForTests();
    }
    void TearDown() override {
        PlayerPrefs::ResetForTests();
        Paths::SetDataDirectory({});
        WallClock::UseSystem();
    }

    // What a new run of the game would see.
    static void Restart() {
        PlayerPrefs::ResetForTests();
        PlayerPrefs::Load();
    }

    std::filesystem::path File() const { return dir.Path() / "prefs.json"; }
    std::filesystem::path Aside(const std::string& suffix = "") const {
        return dir.Path() / ("prefs.json.damaged-" + std::to_string(kNow) + suffix);
    }

    TempDir dir;
};

uint32_t Bits(float f) { return std::bit_cast<uint32_t>(f); }

}  // namespace

TEST_F(PlayerPrefsTest, ValuesSurviveARestartExactly) {
    const float floats[] = {0.1f, -0.0f, 1.0f / 3.0f, std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::max(), -std::numeric_limits<float>::infinity(),
                            std::bit_cast<float>(0x7fc00123u)};  // a NaN with a payload
    for (size_t i = 0; i < std::size(floats); ++i) PlayerPrefs::SetFloat("f" + std::to_string(i), floats[i]);
    PlayerPrefs::SetInt("min", std::numeric_limits<int>::min());
    PlayerPrefs::SetInt("max", std::numeric_limits<int>::max());
    PlayerPrefs::SetString("text", "Quote \" backslash \\ newline \n Arabic \u0639\u0631\u0628\u064a");
    PlayerPrefs::SetString("empty", "");
    ASSERT_TRUE(PlayerPrefs::Save());

    Restart();
    for (size_t i = 0; i < std::size(floats); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Bits(PlayerPrefs::GetFloat("f" + std::to_string(i), 7.0f)), Bits(floats[i]));
    }
    EXPECT_EQ(PlayerPrefs::GetInt("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(PlayerPrefs::GetInt("max"), std::numeric_limits<int>::max());
    EXPECT_EQ(PlayerPrefs::GetString("text"), "Quote \" backslash \\ newline \n Arabic \u0639\u0631\u0628\u064a");
    EXPECT_TRUE(PlayerPrefs::HasKey("empty"));
    EXPECT_EQ(PlayerPrefs::GetString("empty", "default"), "");
}

TEST_F(PlayerPrefsTest, ReadsAreTypedAndDeletesPersist) {
    PlayerPrefs::SetInt("level", 3);
    EXPECT_EQ(PlayerPrefs::GetFloat("level", 7.5f), 7.5f);
    EXPECT_EQ(PlayerPrefs::GetString("level", "none"), "none");
    EXPECT_EQ(PlayerPrefs::GetInt("missing", 1), 1);
    PlayerPrefs::SetFloat("level", 2.5f);  // a set of another type replaces the value
    EXPECT_EQ(PlayerPrefs::GetInt("level", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetFloat("level"), 2.5f);

    PlayerPrefs::SetInt("keep", 1);
    PlayerPrefs::SetInt("drop", 2);
    PlayerPrefs::DeleteKey("drop");
    PlayerPrefs::FlushIfDirty();
    Restart();
    EXPECT_TRUE(PlayerPrefs::HasKey("keep"));
    EXPECT_FALSE(PlayerPrefs::HasKey("drop"));

    PlayerPrefs::DeleteAll();
    PlayerPrefs::FlushIfDirty();
    Restart();
    EXPECT_FALSE(PlayerPrefs::HasKey("keep"));
    EXPECT_FALSE(PlayerPrefs::HasKey("level"));
}

TEST_F(PlayerPrefsTest, FlushWritesOnlyAfterAChange) {
    PlayerPrefs::SetInt("gameOver", 4);
    PlayerPrefs::FlushIfDirty();
    ASSERT_TRUE(std::filesystem::exists(File()));

    std::filesystem::remove(File());
    PlayerPrefs::FlushIfDirty();
    PlayerPrefs::SetInt("gameOver", 4);  // same value: nothing changed
    PlayerPrefs::FlushIfDirty();
    EXPECT_FALSE(std::filesystem::exists(File()));

    PlayerPrefs::SetInt("gameOver", 5);
    PlayerPrefs::FlushIfDirty();
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("gameOver"), 5);
}

TEST_F(PlayerPrefsTest, StaleTempFileFromACrashIsHarmless) {
    PlayerPrefs::SetInt("level", 8);
    ASSERT_TRUE(PlayerPrefs::Save());
    const auto temp = AtomicFile::TempPathFor(File());
    dir.Write(temp.filename(), "{\"level\": {\"in");  // a write cut short

    LogCapture log;
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 8);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);

    PlayerPrefs::SetInt("level", 9);
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_FALSE(std::filesystem::exists(temp));
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 9);
}

// A process killed at random moments while saving over and over: the file on disk is always one
// complete save, never a mix or a fragment.
TEST_F(PlayerPrefsTest, KilledWhileSavingNeverCorrupts) {
    PlayerPrefs::SetInt("counter", 0);
    PlayerPrefs::SetString("copy", "0");
    ASSERT_TRUE(PlayerPrefs::Save());
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int n = 1;; ++n) {
                PlayerPrefs::SetInt("counter", n);
                PlayerPrefs::SetString("copy", std::to_string(n) + std::string(static_cast<size_t>(n % 50) * 100, '.'));
                PlayerPrefs::Save();
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2 + 3 * round));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);

        LogCapture log;
        Restart();
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
        const int counter = PlayerPrefs::GetInt("counter", -1);
        const std::string copy = PlayerPrefs::GetString("copy");
        EXPECT_GE(counter, 0);
        EXPECT_EQ(copy.substr(0, copy.find('.')), std::to_string(counter));
        EXPECT_EQ(copy.size(), std::to_string(counter).size() + static_cast<size_t>(counter % 50) * 100);
    }
}

TEST_F(PlayerPrefsTest, DamagedFileIsSetAsideAndDefaultsUsed) {
    const std::pair<const char*, std::string> cases[] = {
        {"empty file", ""},
        {"cut short", "{\"level\": {\"int\": 4"},
        {"not an object", "[1, 2, 3]"},
        {"not UTF-8", "{\"level\": {\"string\": \"\xff\xfe\"}}"},
        {"untagged values", "{\"level\": 4, \"name\": \"x\"}"},
        {"int out of range", "{\"level\": {\"int\": 4294967296}}"},
    };
    for (const auto& [name, contents] : cases) {
        SCOPED_TRACE(name);
        std::filesystem::remove_all(Aside());
        dir.Write("prefs.json", contents);
        LogCapture log;
        Restart();

        EXPECT_EQ(PlayerPrefs::GetInt("level", 1), 1);
        EXPECT_FALSE(std::filesystem::exists(File()));
        EXPECT_EQ(dir.Read(Aside().filename()), contents);
        ASSERT_EQ(log.Count(LogLevel::Error), 1);
        const std::string& line = log.Lines().back().message;
        EXPECT_NE(line.find("damaged"), std::string::npos) << line;
        EXPECT_NE(line.find(File().string()), std::string::npos) << line;
        EXPECT_NE(line.find(Aside().string()), std::string::npos) << line;

        PlayerPrefs::SetInt("level", 2);  // the game goes on saving as usual
        ASSERT_TRUE(PlayerPrefs::Save());
        EXPECT_EQ(dir.Read(Aside().filename()), contents);
    }
}

TEST_F(PlayerPrefsTest, PartlyDamagedFileKeepsItsReadableEntries) {
    const std::string contents = R"({"level": {"int": 6}, "RecordDistance": {"float": "far"}})";
    dir.Write("prefs.json", contents);
    LogCapture log;
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 6);
    EXPECT_EQ(PlayerPrefs::GetFloat("RecordDistance", 0.5f), 0.5f);
    EXPECT_EQ(dir.Read(Aside().filename()), contents);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "kept its 1 readable entries"));

    Restart();  // the readable part was saved back at once
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 6);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(PlayerPrefsTest, SecondDamageInTheSameSecondKeepsTheFirst) {
    dir.Write("prefs.json", "first");
    Restart();
    dir.Write("prefs.json", "second");
    Restart();
    EXPECT_EQ(dir.Read(Aside().filename()), "first");
    EXPECT_EQ(dir.Read(Aside("-2").filename()), "second");
}

// The temp file cannot be created, or the rename fails: the old file stays as it was, no temp file
// is left over, and the value waits in memory for the next successful write.
TEST_F(PlayerPrefsTest, FailedWriteKeepsTheOldFileAndTheValue) {
    const auto temp = AtomicFile::TempPathFor(File());
    struct Obstacle {
        const char* name;
        std::filesystem::path where;
        bool tempMustBeGone;
    };
    const Obstacle obstacles[] = {
        {"temp path is a folder", temp, false},
        {"target is a non-empty folder", File(), true},
    };
    for (const auto& obstacle : obstacles) {
        SCOPED_TRACE(obstacle.name);
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetInt("level", 1);
        ASSERT_TRUE(PlayerPrefs::Save());
        const std::string before = dir.Read("prefs.json");
        if (obstacle.where == File()) std::filesystem::remove(File());
        std::filesystem::create_directories(obstacle.where / "blocker");

        LogCapture log;
        PlayerPrefs::SetInt("level", 2);
        EXPECT_FALSE(PlayerPrefs::Save());
        EXPECT_TRUE(log.Contains(LogLevel::Error, "could not save"));
        if (obstacle.tempMustBeGone) EXPECT_FALSE(std::filesystem::exists(temp));
        else EXPECT_EQ(dir.Read("prefs.json"), before);
        EXPECT_EQ(PlayerPrefs::GetInt("level"), 2);

        std::filesystem::remove_all(obstacle.where);
        ASSERT_TRUE(PlayerPrefs::Save());
        EXPECT_FALSE(std::filesystem::exists(temp));
        Restart();
        EXPECT_EQ(PlayerPrefs::GetInt("level"), 2);
    }
}

// A disk that keeps failing must not flood the log or retry the write on every frame.
TEST_F(PlayerPrefsTest, FailingDiskLogsOnceAndRetriesLater) {
    const auto temp = AtomicFile::TempPathFor(File());
    std::filesystem::create_directories(temp / "blocker");
    LogCapture log;
    PlayerPrefs::SetInt("level", 3);
    for (int frame = 0; frame < 3; ++frame) PlayerPrefs::FlushIfDirty();
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_EQ(log.Count(LogLevel::Error), 1);

    std::filesystem::remove_all(temp);
    PlayerPrefs::FlushIfDirty();  // within the retry delay: no write yet
    EXPECT_FALSE(std::filesystem::exists(File()));
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_TRUE(log.Contains(LogLevel::Info, "saved"));
}

TEST_F(PlayerPrefsTest, InvalidUtf8IsSavedReplacedWithALoggedError) {
    PlayerPrefs::SetString("name", "ok\xff");
    LogCapture log;
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "not valid UTF-8"));
    Restart();
    EXPECT_EQ(PlayerPrefs::GetString("name"), "ok\xEF\xBF\xBD");
}

TEST_F(PlayerPrefsTest, AValueChangedEveryFrameReachesTheFileWithoutAllocating) {
    // A record run writes the record distance on every frame.
    PlayerPrefs::SetString("name", "player");
    PlayerPrefs::SetInt("gameOver", 3);
    for (int frame = 0; frame < 5; ++frame) {
        PlayerPrefs::SetFloat("RecordDistance", 100.0f + static_cast<float>(frame));
        PlayerPrefs::FlushIfDirty();
    }
    const uint64_t before = AllocationProbe::Count();
    for (int frame = 0; frame < 50; ++frame) {
        PlayerPrefs::SetFloat("RecordDistance", 200.0f + static_cast<float>(frame) * 0.37f);
        PlayerPrefs::FlushIfDirty();
    }
    EXPECT_EQ(AllocationProbe::Count(), before);

    Restart();  // what a crash right after that frame would leave on disk
    EXPECT_EQ(PlayerPrefs::GetFloat("RecordDistance"), 200.0f + 49.0f * 0.37f);
    EXPECT_EQ(PlayerPrefs::GetString("name"), "player");
    EXPECT_EQ(PlayerPrefs::GetInt("gameOver"), 3);
}

TEST_F(PlayerPrefsTest, TextsReadIntoABufferAndChangedInPlaceAllocateNothing) {
    PlayerPrefs::SetString("hash", std::string(32, 'a'));
    PlayerPrefs::SetInt("number", 5);
    std::string read;
    PlayerPrefs::GetString("hash", "", read);
    const uint64_t before = AllocationProbe::Count();
    PlayerPrefs::SetString("hash", std::string_view("0123456789abcdef0123456789abcdef"));
    PlayerPrefs::GetString("hash", "", read);
    EXPECT_EQ(AllocationProbe::Count(), before);
    EXPECT_EQ(read, "0123456789abcdef0123456789abcdef");

    // A missing key or one of another type reads as the default.
    const struct {
        const char* key;
        const char* expected;
    } cases[] = {{"missing", "fallback"}, {"number", "fallback"}, {"hash", "0123456789abcdef0123456789abcdef"}};
    for (const auto& c : cases) {
        PlayerPrefs::GetString(c.key, "fallback", read);
        EXPECT_EQ(read, c.expected) << c.key;
    }
    PlayerPrefs::SetString("number", "now a text");  // a value of another type is replaced
    EXPECT_EQ(PlayerPrefs::GetString("number"), "now a text");
    EXPECT_EQ(PlayerPrefs::GetInt("number", -1), -1);
    ASSERT_TRUE(PlayerPrefs::Save());
    Restart();
    EXPECT_EQ(PlayerPrefs::GetString("hash"), "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(PlayerPrefs::GetString("number"), "now a text");
}
