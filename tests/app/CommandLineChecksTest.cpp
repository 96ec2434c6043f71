/*
 * Launches the game as a separate process with command lines it must refuse, then judges it by
 * exit code and captured output. Each table row pairs the arguments with text the output has to
 * contain, so a new case is just a new row. One valid command line ends the number test, so a game
 * that refused everything would fail too.
 */
#include "platform/io/TempDir.h"
#include "support/GameProcess.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Arguments = std::vector<std::string>;

// Takes the arguments by value and appends the data directory to that copy, so the caller's row
// still ends with the value under test.
GameProcess Launch(Arguments arguments, const EngineTests::TempDir& dir) {
    arguments.insert(arguments.end(), {"--data-dir", (dir.Path() / "data").string()});
    return GameProcess::Run(arguments, {}, std::chrono::seconds(30));
}

// Before any play, as typed: what is not a finite number in the flag's range is refused, and the
// message names the flag. ("--seconds nan" used to play zero frames, 2e17 overflowed the frame count.)
TEST(CommandLineChecks, NumbersOutsideTheirFlagsRangeAreRefusedByName) {
    // The bad value must come last in each row, since the loop reads it with `arguments.back()`.
    // 4294967296 is 2^32, one more than 32 unsigned bits can hold.
    const struct {
        Arguments arguments;
        const char* flag;
    } cases[] = {
        {{"--headless", "--seconds", "nan"}, "--seconds"},
        {{"--headless", "--seconds", "2e17"}, "--seconds"},
        {{"--headless", "--seconds", "inf"}, "--seconds"},
        {{"--headless", "--seconds", "-1"}, "--seconds"},
        {{"--headless", "--seconds", "1", "--skill", "nan"}, "--skill"},
        {{"--headless", "--seconds", "1", "--skill", "1.5"}, "--skill"},
        {{"--headless", "--seconds", "1", "--fps", "nan"}, "--fps"},
        {{"--headless", "--seconds", "1", "--fps", "0"}, "--fps"},
        {{"--headless", "--seconds", "1", "--wins", "2e17"}, "--wins"},
        {{"--headless", "--seconds", "1", "--wins", "-3"}, "--wins"},
        {{"--autopilot", "nan"}, "--autopilot"},
        {{"--frames", "2e17"}, "--frames"},
        {{"--frames", "0"}, "--frames"},
        {{"--headless", "--seconds", "1", "--seed", "nan"}, "--seed"},
        {{"--headless", "--seconds", "1", "--seed", "-1"}, "--seed"},
        {{"--headless", "--seconds", "1", "--seed", "4294967296"}, "--seed"},
    };
    EngineTests::TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.back());
        SCOPED_TRACE(c.flag);
        const GameProcess game = Launch(c.arguments, dir);
        EXPECT_FALSE(game.timedOut);
        EXPECT_NE(game.exitCode, 0) << game.output;
        // The colon and space tie the match to the message: for `--skill 1.5` the output needs
        // "--skill: " as well as "1.5".
        EXPECT_NE(game.output.find(std::string(c.flag) + ": "), std::string::npos) << game.output;
        EXPECT_NE(game.output.find(c.arguments.back()), std::string::npos) << "the value is quoted: " << game.output;
    }
    // 0.25 seconds at 20 frames a second make 5 frames; the "; " in the search keeps a count such
    // as 15 from matching.
    const GameProcess fine = Launch({"--headless", "--seconds", "0.25", "--fps", "20", "--skill", "0.5", "--wins", "0"}, dir);
    EXPECT_EQ(fine.exitCode, 0) << fine.output;
    EXPECT_NE(fine.output.find("; 5 frames"), std::string::npos) << fine.output;
}

// An empty path would silently mean the default; a script given to the headless game would be
// ignored: both are refused.
TEST(CommandLineChecks, EmptyPathsAndAScriptForTheHeadlessGameAreRefused) {
    EngineTests::TempDir dir;
    // The script really exists, so the refusal cannot come from a file that is not there.
    dir.Write("script.txt", "1 quit\n");
    const struct {
        Arguments arguments;
        const char* message;
    } cases[] = {
        {{"--headless", "--data-dir", ""}, "--data-dir: must not be empty"},
        {{"--headless", "--script", ""}, "--script: must not be empty"},
        {{"--headless", "--seconds", "1", "--script", (dir.Path() / "script.txt").string()},
         "--script: the headless game plays no input script"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // Run directly, because `Launch` would add a second `--data-dir` after the empty one in
        // the first row.
        const GameProcess game = GameProcess::Run(c.arguments, {}, std::chrono::seconds(30));
        EXPECT_FALSE(game.timedOut);
        EXPECT_NE(game.exitCode, 0) << game.output;
        EXPECT_NE(game.output.find(c.message), std::string::npos) << game.output;
    }
}

}  // namespace
