#include "app/SavedProgress.h"

#include "platform/core/World.h"
#include "platform/io/LogCapture.h"
#include "platform/io/Paths.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/io/TempDir.h"
#include "progression/GemsManager.h"
#include "progression/PlayerPrefsG.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

using Headless::ProgressLine;
using Headless::SavedProgress;

namespace {

std::string Describe(const SavedProgress& p) {
    char line[SavedProgress::kLineCapacity];
    return std::string(line, p.FormatLine(0, line));
}

int EnvInt(const char* name, int fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::atoi(text) : fallback;
}

// The headless game, started over and over on one data directory and killed with SIGKILL at a random
// moment each time, while every frame's changes go to the preferences' journal. Each run writes the progress every frame saves to a trace (--progress-trace) just
// before the save; so after a kill the save must hold the last traced frame's progress, or the one
// before when the kill came between that line and its save. Anything older is lost progress.
class DurabilityTest : public ::testing::Test {
protected:
    void TearDown() override {
        Engine::Paths::SetDataDirectory({});
        Engine::PlayerPrefs::ResetForTests();
    }

    std::filesystem::path Data() const { return dir.Path() / "data"; }

    // What the saved data holds, loaded as the game loads it; any complaint of the loading fails (a
    // note that a record torn by the kill was dropped is none: that frame's save had not returned).
    SavedProgress LoadSave() {
        Engine::Paths::SetDataDirectory(Data());
        Engine::PlayerPrefs::ResetForTests();
        Engine::LogCapture log;
        SavedProgress saved;
        {
            Engine::World world;  // without managers: the stored values
            saved = SavedProgress::OfGame();
        }
        for (const Engine::LogLine& line : log.Lines())
            if (line.level != Engine::LogLevel::Info) ADD_FAILURE() << "loading the save logged: " << line.message;
        for (const auto& entry : std::filesystem::directory_iterator(Data()))
            EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos)
                << "a damaged save was set aside: " << entry.path();
        Engine::PlayerPrefs::ResetForTests();
        return saved;
    }

    // A player who has gems for revives and coins for upgrades.
    void GiveStartingPurse() {
        Engine::Paths::SetDataDirectory(Data());
        Engine::PlayerPrefs::ResetForTests();
        PlayerPrefsG::SetInt(GemsManager::GEMS_KEY, 300);
        PlayerPrefsG::SetInt(GemsManager::COINS_KEY, 3000);
        ASSERT_TRUE(Engine::PlayerPrefs::Save());
        Engine::PlayerPrefs::ResetForTests();
    }

    // When to kill a run: `afterFrames` traced frames and then `delay`; with `afterFrames` < 0,
    // `delay` after the start, before or while the first frames run.
    struct KillAt {
        int afterFrames = 0;
        std::chrono::microseconds delay{0};
    };

    // Starts the game and kills it at `at`; false when it was not still running then.
    bool RunAndKill(int seed, const std::filesystem::path& trace, KillAt at) {
        const std::string log = (dir.Path() / "log.txt").string();
        std::vector<std::string> args = {VORLANE_EXECUTABLE, "--headless", "--seconds", "100000", "--fps", "10",
                                         "--seed", std::to_string(seed), "--skill", "0.6", "--mode", "mixed",
                                         "--buy-upgrades", "--data-dir", Data().string(), "--progress-trace",
                                         trace.string()};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::error_code error;
        std::filesystem::remove(trace, error);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, VORLANE_EXECUTABLE, &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) {
            ADD_FAILURE() << "cannot start " << VORLANE_EXECUTABLE;
            return false;
        }
        if (at.afterFrames >= 0) WaitForFrames(pid, trace, at.afterFrames);
        std::this_thread::sleep_for(at.delay);
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return true;
        std::ifstream in(log);
        std::stringstream text;
        text << in.rdbuf();
        ADD_FAILURE() << "the game ended by itself before the kill:\n" << text.str();
        return false;
    }

    // Follows the trace until it holds `frames` lines, or the game has ended, or a minute has passed.
    static void WaitForFrames(pid_t pid, const std::filesystem::path& trace, int frames) {
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        int fd = -1;
        int seen = 0;
        char buffer[4096];
        while (seen < frames && std::chrono::steady_clock::now() < give_up && ::waitpid(pid, nullptr, WNOHANG) == 0) {
            if (fd < 0) fd = ::open(trace.c_str(), O_RDONLY | O_CLOEXEC);
            ssize_t n = 0;
            if (fd >= 0 && (n = ::read(fd, buffer, sizeof buffer)) > 0) {
                seen += static_cast<int>(std::count(buffer, buffer + n, '\n'));
                continue;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        if (fd >= 0) ::close(fd);
    }

    // The trace's whole lines; a line the kill cut short was never followed by its save.
    static std::vector<ProgressLine> ReadTrace(const std::filesystem::path& trace) {
        std::ifstream in(trace, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        const std::string all = text.str();
        std::vector<ProgressLine> lines;
        size_t start = 0;
        for (size_t end; (end = all.find('\n', start)) != std::string::npos; start = end + 1) {
            const auto line = SavedProgress::ParseLine(std::string_view(all).substr(start, end - start));
            if (!line) {
                ADD_FAILURE() << "malformed trace line: " << all.substr(start, end - start);
                break;
            }
            lines.push_back(*line);
        }
        return lines;
    }

    EngineTests::TempDir dir;
};

// prefs.json as the release before the journal left it after a headless run (seed 5, skill 0.6, 600 s,
// --buy-upgrades), whose report said 2 gems, 24 coins and a record of 2417.241943359375 m: the game
// reads that progress back whole, and the next run goes on from it through the journal.
TEST_F(DurabilityTest, ProgressSavedBeforeTheJournalLoadsUnchanged) {
    std::filesystem::create_directories(Data());
    std::filesystem::copy_file(std::filesystem::path(VORLANE_TEST_FIXTURES) / "prefs-before-the-journal.json",
                               Data() / "prefs.json");
    const SavedProgress saved = LoadSave();
    EXPECT_EQ(saved.gems, 2);
    EXPECT_EQ(saved.coins, 24);
    EXPECT_EQ(saved.coinsLevel, 3);
    EXPECT_EQ(saved.steeringLevel, 2);
    EXPECT_EQ(saved.record, 2417.241943359375f);
    EXPECT_EQ(saved.totalDistance, 26.391998291015625f);

    ASSERT_TRUE(RunAndKill(3, dir.Path() / "trace.txt", {50, {}}));
    const std::vector<ProgressLine> lines = ReadTrace(dir.Path() / "trace.txt");
    ASSERT_FALSE(lines.empty());
    const SavedProgress after = LoadSave();
    EXPECT_TRUE(after == lines.back().progress || (lines.size() > 1 && after == lines[lines.size() - 2].progress));
    // The game went on from the fixture's progress.
    EXPECT_EQ(lines.front().progress.totalDistance, saved.totalDistance);
    EXPECT_GE(after.record, saved.record);
    EXPECT_TRUE(std::filesystem::exists(Data() / "prefs.journal"));
}

TEST_F(DurabilityTest, KilledAtRandomMomentsTheSaveKeepsEveryCompletedFrame) {
    // VORLANE_DURABILITY_KILLS and VORLANE_DURABILITY_SEED run longer or other variants.
    const int kills = EnvInt("VORLANE_DURABILITY_KILLS", 40);
    const int seed = EnvInt("VORLANE_DURABILITY_SEED", 1);
    std::mt19937 random(static_cast<uint32_t>(seed));
    // Mostly while it plays, up to thirty seconds of play in, at any moment of a frame (one takes a few
    // milliseconds in the sanitizer build); now and then while it starts.
    std::uniform_int_distribution<int> frames(0, 300);
    std::uniform_int_distribution<int> withinFrameUs(0, 5000);
    std::uniform_int_distribution<int> startUpMs(0, 1000);
    std::bernoulli_distribution inStartUp(0.1);

    GiveStartingPurse();
    SavedProgress known = LoadSave();
    ASSERT_EQ(known.gems, 300);
    ASSERT_EQ(known.coins, 3000);
    int atLastLine = 0, atLineBefore = 0, beforeFirstFrame = 0;
    bool coinsUp = false, coinsDown = false, gemsUp = false, gemsDown = false, upgraded = false;
    for (int k = 0; k < kills && !HasFailure(); ++k) {
        SCOPED_TRACE("kill " + std::to_string(k + 1) + " (seed " + std::to_string(seed) + ")");
        const std::filesystem::path trace = dir.Path() / "trace.txt";
        const KillAt at = inStartUp(random) ? KillAt{-1, std::chrono::milliseconds(startUpMs(random))}
                                            : KillAt{frames(random), std::chrono::microseconds(withinFrameUs(random))};
        if (!RunAndKill(seed * 1000 + k, trace, at)) break;
        const std::vector<ProgressLine> lines = ReadTrace(trace);
        const SavedProgress saved = LoadSave();

        const SavedProgress& last = lines.empty() ? known : lines.back().progress;
        const SavedProgress& before = lines.size() < 2 ? known : lines[lines.size() - 2].progress;
        if (lines.empty())
            ++beforeFirstFrame;
        else if (saved == last)
            ++atLastLine;
        else if (saved == before)
            ++atLineBefore;
        EXPECT_TRUE(saved == last || saved == before)
            << "killed " << at.delay.count() << " us after " << (at.afterFrames < 0 ? "the start" : "traced frame ")
            << at.afterFrames << ", at frame " << (lines.empty() ? 0 : lines.back().frame)
            << "\n saved:      " << Describe(saved) << " last frame: " << Describe(last)
            << " frame before: " << Describe(before);

        SavedProgress previous = known;
        for (const ProgressLine& line : lines) {
            const SavedProgress& p = line.progress;
            coinsUp |= p.coins > previous.coins;
            coinsDown |= p.coins < previous.coins;
            gemsUp |= p.gems > previous.gems;
            gemsDown |= p.gems < previous.gems;
            upgraded |= p.coinsLevel > previous.coinsLevel || p.steeringLevel > previous.steeringLevel;
            previous = p;
        }
        known = saved;
    }
    std::cout << "[ durability ] " << kills << " kills: save at the last traced frame " << atLastLine
              << ", at the frame before " << atLineBefore << ", killed before the first frame " << beforeFirstFrame
              << "; coins earned " << coinsUp << " spent " << coinsDown << ", gems earned " << gemsUp << " spent "
              << gemsDown << "; final " << Describe(known);
    // Every frame's changes went through the journal.
    EXPECT_TRUE(std::filesystem::exists(Data() / "prefs.journal"));
    // The kills must have come while the game earned and spent.
    EXPECT_TRUE(coinsUp && coinsDown && upgraded)
        << "coins up " << coinsUp << " down " << coinsDown << ", gems up " << gemsUp << " down " << gemsDown
        << ", upgrades " << upgraded;
}

}  // namespace
