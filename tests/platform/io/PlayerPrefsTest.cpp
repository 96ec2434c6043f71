/*
 * Drives the preference store as the game does: values are set in memory, then FlushIfDirty
 * appends the changes to prefs.journal or Save writes them all to prefs.json. Restart drops the
 * memory and loads again, so what a test reads after it comes from disk: the file first, then the
 * journal's changes on top. The other tests damage or block those files, kill a saving process or
 * count allocations, and check that the last good values survive. Store, data directory and clock
 * are shared by the whole process, so the fixture sets them up and puts them back.
 */
#include "platform/io/PlayerPrefs.h"

#include "platform/io/BitCast.h"
#include "platform/io/AtomicFile.h"
#include "platform/io/LogCapture.h"
#include "platform/io/Paths.h"
#include "platform/io/TempDir.h"
#include "platform/io/WallClock.h"
#include "support/AllocationProbe.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>
#include <thread>

using namespace Engine;
using EngineTests::TempDir;

namespace {

// The clock is held at this second, which makes the names of files set aside predictable.
constexpr int64_t kNow = 1700000000;

class PlayerPrefsTest : public ::testing::Test {
protected:
    // The directory is set before the store is reset, so the first load looks into this test's
    // empty folder.
    void SetUp() override {
        Paths::SetDataDirectory(dir.Path());
        WallClock::Set(kNow);
        PlayerPrefs::ResetForTests();
    }
    // The directory setting is cleared here because the folder itself goes with the fixture right
    // after.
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
    std::filesystem::path Journal() const { return dir.Path() / "prefs.journal"; }
    // The name a damaged file is moved to. The suffix is for a name already taken in the same
    // second, such as "-2".
    std::filesystem::path Aside(const std::string& suffix = "") const {
        return dir.Path() / ("prefs.json.damaged-" + std::to_string(kNow) + suffix);
    }

    TempDir dir;
};

uint32_t Bits(float f) { return Engine::BitCast<uint32_t>(f); }

}  // namespace

TEST_F(PlayerPrefsTest, ValuesSurviveARestartExactly) {
    // These are values a detour through decimal text loses easily: the sign of zero, the smallest
    // and largest float, and infinity and NaN, for which JSON has no number.
    const float floats[] = {0.1f, -0.0f, 1.0f / 3.0f, std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::max(), -std::numeric_limits<float>::infinity(),
                            Engine::BitCast<float>(0x7fc00123u)};  // a NaN with a payload
    for (size_t i = 0; i < std::size(floats); ++i) PlayerPrefs::SetFloat("f" + std::to_string(i), floats[i]);
    PlayerPrefs::SetInt("min", std::numeric_limits<int>::min());
    PlayerPrefs::SetInt("max", std::numeric_limits<int>::max());
    PlayerPrefs::SetString("text", "Quote \" backslash \\ newline \n Arabic \u0639\u0631\u0628\u064a");
    PlayerPrefs::SetString("empty", "");
    ASSERT_TRUE(PlayerPrefs::Save());

    Restart();
    for (size_t i = 0; i < std::size(floats); ++i) {
        SCOPED_TRACE(i);
        // The default 7.0f is none of the stored values, so a lost key fails the comparison.
        EXPECT_EQ(Bits(PlayerPrefs::GetFloat("f" + std::to_string(i), 7.0f)), Bits(floats[i]));
    }
    EXPECT_EQ(PlayerPrefs::GetInt("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(PlayerPrefs::GetInt("max"), std::numeric_limits<int>::max());
    EXPECT_EQ(PlayerPrefs::GetString("text"), "Quote \" backslash \\ newline \n Arabic \u0639\u0631\u0628\u064a");
    EXPECT_TRUE(PlayerPrefs::HasKey("empty"));
    // A stored empty text is a value and must not give way to the default.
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
    // Nothing calls Save in this test, so the values and deletions below have to come back from
    // the journal alone.
    PlayerPrefs::FlushIfDirty();
    Restart();
    EXPECT_TRUE(PlayerPrefs::HasKey("keep"));
    EXPECT_FALSE(PlayerPrefs::HasKey("drop"));

    // Deletions must be recorded as changes too, or the restart would bring the earlier values
    // back.
    PlayerPrefs::DeleteAll();
    PlayerPrefs::FlushIfDirty();
    Restart();
    EXPECT_FALSE(PlayerPrefs::HasKey("keep"));
    EXPECT_FALSE(PlayerPrefs::HasKey("level"));
}

TEST_F(PlayerPrefsTest, FlushAppendsOneRecordPerChangedFrame) {
    PlayerPrefs::SetInt("gameOver", 4);
    PlayerPrefs::SetString("name", "ada");
    PlayerPrefs::FlushIfDirty();
    const auto once = std::filesystem::file_size(Journal());

    // Nothing has changed since the last flush, so this one must write nothing.
    PlayerPrefs::FlushIfDirty();
    PlayerPrefs::SetInt("gameOver", 4);  // same value: nothing changed
    PlayerPrefs::FlushIfDirty();
    EXPECT_EQ(std::filesystem::file_size(Journal()), once);
    EXPECT_FALSE(std::filesystem::exists(File()));  // the file waits for the journal to grow long

    // A change and a deletion in the same frame are flushed together.
    PlayerPrefs::SetInt("gameOver", 5);
    PlayerPrefs::DeleteKey("name");
    PlayerPrefs::FlushIfDirty();
    EXPECT_GT(std::filesystem::file_size(Journal()), once);
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("gameOver"), 5);
    EXPECT_FALSE(PlayerPrefs::HasKey("name"));

    ASSERT_TRUE(PlayerPrefs::Save());  // folds the journal into the file
    EXPECT_EQ(std::filesystem::file_size(Journal()), 0u);
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("gameOver"), 5);
}

// What the release before the journal wrote (a headless run of it, kept as it left prefs.json: plain
// entries and the protected store's hashed pairs) reads back entry for entry, bit for bit.
TEST_F(PlayerPrefsTest, AFileWrittenBeforeTheJournalLoadsUnchanged) {
    std::ifstream in(std::filesystem::path(VORLANE_TEST_FIXTURES) / "prefs-before-the-journal.json", std::ios::binary);
    const std::string fixture((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(fixture.empty());
    dir.Write("prefs.json", fixture);
    LogCapture log;
    Restart();
    // A file from before the journal is no damage, and having no journal beside it is not worth a
    // log line either.
    EXPECT_TRUE(log.Lines().empty());

    const nlohmann::json entries = nlohmann::json::parse(fixture);
    // Keeps the loop below from passing because the fixture has nothing in it.
    ASSERT_GE(entries.size(), 10u);
    for (const auto& [key, entry] : entries.items()) {
        SCOPED_TRACE(key);
        // An entry is an object whose single member names the type of its value. The defaults
        // passed to the getters are values picked to show a missing entry.
        if (entry.contains("int"))
            EXPECT_EQ(PlayerPrefs::GetInt(key, -1), entry["int"].get<int>());
        else if (entry.contains("float"))
            EXPECT_EQ(Bits(PlayerPrefs::GetFloat(key, -1)), Bits(entry["float"].get<float>()));
        else
            EXPECT_EQ(PlayerPrefs::GetString(key, "\x01"), entry["string"].get<std::string>());
    }
    // Unchanged on disk until something changes; then the change goes to the journal beside it.
    EXPECT_EQ(dir.Read("prefs.json"), fixture);
    PlayerPrefs::SetInt("gameOver", 1000);
    PlayerPrefs::FlushIfDirty();
    EXPECT_EQ(dir.Read("prefs.json"), fixture);
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("gameOver"), 1000);
}

TEST_F(PlayerPrefsTest, StaleTempFileFromACrashIsHarmless) {
    PlayerPrefs::SetInt("level", 8);
    ASSERT_TRUE(PlayerPrefs::Save());
    // Saves write to this path and then rename it to the real one, so a crash in between leaves
    // such a file behind.
    const auto temp = AtomicFile::TempPathFor(File());
    dir.Write(temp.filename(), "{\"level\": {\"in");  // a write cut short

    LogCapture log;
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 8);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);

    PlayerPrefs::SetInt("level", 9);
    ASSERT_TRUE(PlayerPrefs::Save());
    // The next save overwrites the leftover and renames it away.
    EXPECT_FALSE(std::filesystem::exists(temp));
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 9);
}

// A process killed at random moments while saving over and over, through the journal (as the frame
// loop does) and through whole-file saves: what loads is always one complete frame, and never older
// than the last one whose save had returned.
TEST_F(PlayerPrefsTest, KilledWhileSavingNeverCorruptsNorLosesACompletedFrame) {
    for (const bool journal : {true, false}) {
        SCOPED_TRACE(journal ? "journal" : "whole file");
        // Both keys are set together in each frame, so a load that finds them in disagreement has
        // seen half a frame.
        PlayerPrefs::SetInt("counter", 0);
        PlayerPrefs::SetString("copy", "0");
        ASSERT_TRUE(PlayerPrefs::Save());
        for (int round = 0; round < 12; ++round) {
            SCOPED_TRACE(round);
            // The child reports each finished frame here. Data already in a pipe outlives the
            // process that wrote it, so a kill does not lose the reports.
            int done[2];
            ASSERT_EQ(::pipe(done), 0);
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                // The fork copies the parent's memory, so the child goes on from the counter the
                // parent loaded last. The loop has no end of its own; the kill ends it.
                for (int n = PlayerPrefs::GetInt("counter") + 1;; ++n) {
                    PlayerPrefs::SetInt("counter", n);
                    // The text repeats the number and adds a length that follows from it: 123 is
                    // followed by 23 * 100 dots, 2303 characters in all. The changing size makes a
                    // record or file cut short show.
                    PlayerPrefs::SetString("copy", std::to_string(n) + std::string(static_cast<size_t>(n % 50) * 100, '.'));
                    if (journal)
                        PlayerPrefs::FlushIfDirty();
                    else
                        PlayerPrefs::Save();
                    // Sent only after the save returned, so any number the parent reads is one
                    // that must not be lost.
                    if (::write(done[1], &n, sizeof n) != sizeof n) ::_exit(1);
                }
            }
            ::close(done[1]);
            // The delay grows from 2 ms to 35 ms over the rounds, so the kills fall at different
            // points of the work.
            std::this_thread::sleep_for(std::chrono::milliseconds(2 + 3 * round));
            ::kill(child, SIGKILL);
            int status = 0;
            ::waitpid(child, &status, 0);
            // Starts from the parent's own counter in case the child died before finishing a
            // frame. The parent has closed its write end, so once the child is dead read returns 0
            // after the last report and the loop ends.
            int completed = PlayerPrefs::GetInt("counter"), n = 0;
            while (::read(done[0], &n, sizeof n) == sizeof n) completed = n;
            ::close(done[0]);

            LogCapture log;
            Restart();
            EXPECT_EQ(log.Count(LogLevel::Error) + log.Count(LogLevel::Warning), 0);
            const int counter = PlayerPrefs::GetInt("counter", -1);
            const std::string copy = PlayerPrefs::GetString("copy");
            // One more than reported is right as well: the child may have been killed after the
            // save and before its report.
            EXPECT_TRUE(counter == completed || counter == completed + 1) << counter << " after " << completed;
            EXPECT_EQ(copy.substr(0, copy.find('.')), std::to_string(counter));
            EXPECT_EQ(copy.size(), std::to_string(counter).size() + static_cast<size_t>(counter % 50) * 100);
        }
    }
}

TEST_F(PlayerPrefsTest, DamagedFileIsSetAsideAndDefaultsUsed) {
    // Each text gives no usable entry, whether because it does not parse, has the wrong shape or
    // is too long. The last one is valid JSON and is refused for its size alone.
    const std::pair<const char*, std::string> cases[] = {
        {"empty file", ""},
        {"cut short", "{\"level\": {\"int\": 4"},
        {"not an object", "[1, 2, 3]"},
        {"not UTF-8", "{\"level\": {\"string\": \"\xff\xfe\"}}"},
        {"untagged values", "{\"level\": 4, \"name\": \"x\"}"},
        {"int out of range", "{\"level\": {\"int\": 4294967296}}"},
        {"larger than 1 MiB", "{\"level\": {\"int\": 4}, \"pad\": {\"string\": \"" + std::string(1 << 20, '.') + "\"}}"},
    };
    for (const auto& [name, contents] : cases) {
        SCOPED_TRACE(name);
        // Frees the name for this case; with the clock standing still the file would otherwise get
        // a suffix.
        std::filesystem::remove_all(Aside());
        dir.Write("prefs.json", contents);
        LogCapture log;
        Restart();

        EXPECT_EQ(PlayerPrefs::GetInt("level", 1), 1);
        // The damaged file is moved, not copied, so the next load does not meet it again.
        EXPECT_FALSE(std::filesystem::exists(File()));
        EXPECT_EQ(dir.Read(Aside().filename()), contents);
        ASSERT_EQ(log.Count(LogLevel::Error), 1);
        const std::string& line = log.Lines().back().message;
        EXPECT_NE(line.find("damaged"), std::string::npos) << line;
        EXPECT_NE(line.find(File().string()), std::string::npos) << line;
        EXPECT_NE(line.find(Aside().string()), std::string::npos) << line;

        PlayerPrefs::SetInt("level", 2);  // the game goes on saving as usual
        ASSERT_TRUE(PlayerPrefs::Save());
        // Saving must not touch the copy that was set aside.
        EXPECT_EQ(dir.Read(Aside().filename()), contents);
    }
}

TEST_F(PlayerPrefsTest, PartlyDamagedFileKeepsItsReadableEntries) {
    // The file parses, and only the second entry has a value that does not match its tag.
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
    // Still the one error of the first load: the second found an intact file.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

// Both loads happen at the same fixed second and so want the same name. The later one has to take
// a suffix, or it would overwrite the first copy.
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
    // The first obstacle stops the temp file from being created; the second lets it be written but
    // makes the rename fail, since a file cannot replace a folder. Only in the second case is
    // there a temp file to clean up; in the first, the temp path is the obstacle itself.
    const Obstacle obstacles[] = {
        {"temp path is a folder", temp, false},
        {"target is a non-empty folder", File(), true},
    };
    for (const auto& obstacle : obstacles) {
        SCOPED_TRACE(obstacle.name);
        // Starts each case from a known file, whatever the one before left.
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetInt("level", 1);
        ASSERT_TRUE(PlayerPrefs::Save());
        const std::string before = dir.Read("prefs.json");
        // The file has to go before a folder can take its name.
        if (obstacle.where == File()) std::filesystem::remove(File());
        std::filesystem::create_directories(obstacle.where / "blocker");

        LogCapture log;
        PlayerPrefs::SetInt("level", 2);
        // The failure is returned as well as logged, and the new value must still be readable
        // below.
        EXPECT_FALSE(PlayerPrefs::Save());
        EXPECT_TRUE(log.Contains(LogLevel::Error, "could not save"));
        if (obstacle.tempMustBeGone) EXPECT_FALSE(std::filesystem::exists(temp));
        else EXPECT_EQ(dir.Read("prefs.json"), before);
        EXPECT_EQ(PlayerPrefs::GetInt("level"), 2);

        std::filesystem::remove_all(obstacle.where);
        // The value is not set again: the failed save must have left it marked as unsaved.
        ASSERT_TRUE(PlayerPrefs::Save());
        EXPECT_FALSE(std::filesystem::exists(temp));
        Restart();
        EXPECT_EQ(PlayerPrefs::GetInt("level"), 2);
    }
}

// A data directory the game cannot write to: the first failure is logged, then the 2nd, 4th, 8th...,
// never one per frame, and frames within the retry delay do not even try. Run in a child process
// that is not root (root writes anywhere), which reports what it saw through a pipe.
TEST_F(PlayerPrefsTest, AnUnwritableDirectoryLogsAtAFallingRateUntilItCanSaveAgain) {
    const std::filesystem::path data = dir.Path() / "locked";
    std::filesystem::create_directories(data);
    // The child runs as another user and needs the right to pass through the parent folder to
    // reach the one inside.
    std::filesystem::permissions(dir.Path(), std::filesystem::perms::owner_all | std::filesystem::perms::others_exec);
    constexpr uid_t kNobody = 65534;
    const bool root = ::geteuid() == 0;
    if (root) {
        // Only the owner may change a folder's mode, and the child has to make it writable again
        // later.
        ASSERT_EQ(::chown(data.c_str(), kNobody, kNobody), 0);
    }
    ASSERT_EQ(::chmod(data.c_str(), 0555), 0);

    // Plain ints, so the child can send the whole struct through the pipe as bytes. Checks made by
    // gtest in the child would not reach the parent's result.
    struct Seen {
        int errorsAfterFrames, errorsAfterSaves, savedAgain, savedLine, level;
    };
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group goes first: once the user is no longer root, changing the group is not
        // allowed. Exit code 2 tells this failure from one in sending the report.
        if (root && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) ::_exit(2);
        Paths::SetDataDirectory(data);
        PlayerPrefs::ResetForTests();
        Seen seen{};
        {
            LogCapture log;
            PlayerPrefs::SetInt("level", 3);
            // The first flush fails and starts the retry delay; the other 199 fall within it and
            // must neither try nor log.
            for (int frame = 0; frame < 200; ++frame) PlayerPrefs::FlushIfDirty();  // well within a second
            seen.errorsAfterFrames = log.Count(LogLevel::Error);
            // Save tries at once, whatever the delay. 99 of these and the one failed flush make
            // 100 failures.
            for (int attempt = 1; attempt < 100; ++attempt) PlayerPrefs::Save();  // 100 failures in all
            seen.errorsAfterSaves = log.Count(LogLevel::Error);
            ::chmod(data.c_str(), 0755);
            // The directory is writable again, so this saves the value that was set before all the
            // failures and logs how many there were.
            seen.savedAgain = PlayerPrefs::Save();
            seen.savedLine = log.Contains(LogLevel::Info, "again after 100 failed attempts");
        }
        // Drops the memory, so the level read next has to come from the file just written.
        PlayerPrefs::ResetForTests();
        seen.level = PlayerPrefs::GetInt("level");
        ::_exit(::write(pipeFds[1], &seen, sizeof seen) == sizeof seen ? 0 : 1);
    }
    ::close(pipeFds[1]);
    Seen seen{};
    // The parent has closed its write end, so a child that dies early ends this read instead of
    // leaving it waiting.
    const bool reported = ::read(pipeFds[0], &seen, sizeof seen) == sizeof seen;
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(reported && WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_EQ(seen.errorsAfterFrames, 1);
    // The next line would come at failure 128, which is not reached.
    EXPECT_EQ(seen.errorsAfterSaves, 7);  // failures 1, 2, 4, 8, 16, 32, 64
    EXPECT_TRUE(seen.savedAgain);
    EXPECT_TRUE(seen.savedLine);
    EXPECT_EQ(seen.level, 3);
}

// The journal's own damage: too long to be ours, or not a file. The file's values stand and the
// journal is kept aside.
TEST_F(PlayerPrefsTest, ADamagedJournalIsSetAsideAndTheFileAloneLoads) {
    PlayerPrefs::SetInt("level", 4);
    ASSERT_TRUE(PlayerPrefs::Save());
    // One byte above the limit of 1 MiB.
    const std::string huge(std::size_t(1 << 20) + 1, 'x');
    for (const bool folder : {false, true}) {
        SCOPED_TRACE(folder ? "a folder" : "over 1 MiB");
        std::filesystem::remove_all(Journal());
        if (folder)
            std::filesystem::create_directories(Journal() / "inside");
        else
            dir.Write("prefs.journal", huge);
        LogCapture log;
        Restart();
        EXPECT_EQ(PlayerPrefs::GetInt("level"), 4);
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "prefs.journal is damaged")) << log.Lines().back().message;
        // The file from the first pass still has the plain name and the clock has not moved, so
        // the folder gets "-2".
        const std::filesystem::path aside = dir.Path() / ("prefs.journal.damaged-" + std::to_string(kNow) + (folder ? "-2" : ""));
        if (folder) {
            EXPECT_TRUE(std::filesystem::is_directory(aside));
        } else {
            EXPECT_EQ(dir.Read(aside.filename()), huge);
        }
        // With the damaged journal out of the way, a new one must start and load after a restart.
        PlayerPrefs::SetInt("level", 5);
        PlayerPrefs::FlushIfDirty();
        Restart();
        EXPECT_EQ(PlayerPrefs::GetInt("level"), 5);
        std::filesystem::remove(Journal());
    }
}

TEST_F(PlayerPrefsTest, InvalidUtf8IsSavedReplacedWithALoggedError) {
    PlayerPrefs::SetString("name", "ok\xff");
    LogCapture log;
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "not valid UTF-8"));
    Restart();
    // The invalid byte comes back as U+FFFD, the replacement character, which is three bytes in
    // UTF-8. The rest of the text is kept.
    EXPECT_EQ(PlayerPrefs::GetString("name"), "ok\xEF\xBF\xBD");
}

TEST_F(PlayerPrefsTest, AValueChangedEveryFrameReachesTheDiskWithoutAllocating) {
    // A record run writes the record distance on every frame: over 9000 frames the journal folds too.
    PlayerPrefs::SetString("name", "player");
    PlayerPrefs::SetInt("gameOver", 3);
    // These frames let the journal and its buffers reach their working size before allocations are
    // counted.
    for (int frame = 0; frame < 5; ++frame) {
        PlayerPrefs::SetFloat("RecordDistance", 100.0f + static_cast<float>(frame));
        PlayerPrefs::FlushIfDirty();
    }
    ASSERT_TRUE(PlayerPrefs::Save());  // warms the fold's buffers
    const std::string saved = dir.Read("prefs.json");
    constexpr int kFrames = 9000;
    const uint64_t before = AllocationProbe::Count();
    for (int frame = 0; frame < kFrames; ++frame) {
        // Each step of 0.37 is large enough to give a new float, so every frame has a change to
        // write.
        PlayerPrefs::SetFloat("RecordDistance", 200.0f + static_cast<float>(frame) * 0.37f);
        PlayerPrefs::FlushIfDirty();
    }
    // Covers the setting, the journal records and the fold that happens on the way, so one
    // allocation in any of them fails the test.
    EXPECT_EQ(AllocationProbe::Count(), before);
    // 9000 records of 35 bytes would pass 256 KiB: the journal was folded into a new file.
    EXPECT_LT(std::filesystem::file_size(Journal()), 256u * 1024);
    EXPECT_NE(dir.Read("prefs.json"), saved);

    Restart();  // what a crash right after that frame would leave on disk
    // The same expression as in the loop, so the last frame's value can be compared exactly.
    EXPECT_EQ(PlayerPrefs::GetFloat("RecordDistance"), 200.0f + static_cast<float>(kFrames - 1) * 0.37f);
    EXPECT_EQ(PlayerPrefs::GetString("name"), "player");
    EXPECT_EQ(PlayerPrefs::GetInt("gameOver"), 3);
}

TEST_F(PlayerPrefsTest, TextsReadIntoABufferAndChangedInPlaceAllocateNothing) {
    // 32 characters are more than the small-string buffer of the common standard libraries holds,
    // so the text lives on the heap and a careless copy would show up as an allocation.
    PlayerPrefs::SetString("hash", std::string(32, 'a'));
    PlayerPrefs::SetInt("number", 5);
    std::string read;
    // This first read gives the buffer its capacity; the one that is counted can then reuse it.
    PlayerPrefs::GetString("hash", "", read);
    const uint64_t before = AllocationProbe::Count();
    // The new text is as long as the old one and fits into the memory the stored value already
    // has.
    PlayerPrefs::SetString("hash", std::string_view("0123456789abcdef0123456789abcdef"));
    PlayerPrefs::GetString("hash", "", read);
    EXPECT_EQ(AllocationProbe::Count(), before);
    EXPECT_EQ(read, "0123456789abcdef0123456789abcdef");

    // A missing key or one of another type reads as the default.
    const struct {
        const char* key;
        const char* expected;
    } cases[] = {{"missing", "fallback"}, {"number", "fallback"}, {"hash", "0123456789abcdef0123456789abcdef"}};
    // The same buffer serves all cases and still holds the text of the one before, so the default
    // has to replace it fully.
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
