/*
 * Checks with real processes that a data directory serves one running game at a time. A long game
 * is spawned in the background and polled until it has written its first save; short runs then try
 * the same directory, another one, and the first again after a kill. The order matters, as a short
 * run made too early could take the directory first.
 */
#include "platform/io/TempDir.h"
#include "support/GameProcess.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

// The headless game playing for a long while on `data`, its output thrown away.
pid_t StartGame(const std::filesystem::path& data) {
    std::vector<std::string> args = {VORLANE_EXECUTABLE, "--headless", "--seconds", "100000", "--fps", "10",
                                     "--data-dir", data.string()};
    std::vector<char*> argv;
    // The pointers lead into the strings of `args`, which must stay alive and unchanged until the
    // spawn; the list ends with a null pointer.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    // File actions run in the order they were added, so stdout is already /dev/null when stderr is
    // made a copy of it.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = 0;
    // A failed spawn is reported by the return value and leaves no usable pid; -1 makes the
    // caller's `ASSERT_GT` stop the test.
    if (::posix_spawn(&pid, VORLANE_EXECUTABLE, &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// The game has taken the data directory once its first frame has saved something.
bool WaitUntilPlaying(pid_t pid, const std::filesystem::path& data) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    std::error_code error;
    // With `WNOHANG`, `waitpid` gives 0 while the child runs, so a game that exits early ends the
    // wait at once instead of after a minute.
    while (std::chrono::steady_clock::now() < giveUp && ::waitpid(pid, nullptr, WNOHANG) == 0) {
        if (std::filesystem::exists(data / "prefs.journal", error)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

}  // namespace

TEST(DataDirectoryLockTest, ASecondCopyOnTheSameDataIsRefusedAndAKilledOneBlocksNothing) {
    EngineTests::TempDir dir;
    const std::filesystem::path data = dir.Path() / "data";
    const pid_t first = StartGame(data);
    ASSERT_GT(first, 0);
    ASSERT_TRUE(WaitUntilPlaying(first, data));

    const std::vector<std::string> brief = {"--headless", "--seconds", "0.5", "--data-dir", data.string()};
    const GameProcess second = GameProcess::Run(brief);
    EXPECT_EQ(second.exitCode, 1) << second.output;
    // The game is spawned without a shell in between, so `first` is the very process number the
    // message must show.
    EXPECT_NE(second.output.find("Another copy of the game is already running on the data directory " + data.string() +
                                 " (process " + std::to_string(first) + ")"),
              std::string::npos)
        << second.output;
    // Another data directory is another player: that copy plays.
    const GameProcess elsewhere = GameProcess::Run({"--headless", "--seconds", "0.5", "--data-dir", (dir.Path() / "other").string()});
    EXPECT_EQ(elsewhere.exitCode, 0) << elsewhere.output;

    // Killed, the first copy leaves its lock file behind, and nothing that blocks.
    ::kill(first, SIGKILL);
    ::waitpid(first, nullptr, 0);
    EXPECT_TRUE(std::filesystem::exists(data / "vorlane.lock"));
    // The same arguments that were refused before; only the death of the first copy differs.
    const GameProcess after = GameProcess::Run(brief);
    EXPECT_EQ(after.exitCode, 0) << after.output;
    EXPECT_EQ(after.output.find("Another copy"), std::string::npos) << after.output;
}
