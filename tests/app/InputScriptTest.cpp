/*
 * Checks how the text of an input script turns into a time-ordered list of key, pointer, stick and
 * quit events, and how those events are handed out. Text goes in through Parse or Load, and the
 * tests then read events() or drain the script with TakeDue. Where lines are refused, a LogCapture
 * opened before the parse collects the errors. Files that cannot be played at all are given to the
 * real game process, which is judged by its exit code and printed reason.
 */
#include "app/InputScript.h"

#include "platform/io/LogCapture.h"
#include "platform/io/TempDir.h"
#include "support/GameProcess.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>

using Desktop::InputScript;
using Desktop::ScriptEvent;
using Engine::KeyCode;
using Kind = ScriptEvent::Kind;

namespace {

// Nine actions give fourteen events, because press, hold, click, tap and touch each expand into a
// down and an up. The list is ordered by time, not by line: D is held from 3 for 1.5, so its
// release at 4.5 comes after both halves of the click at 4.
TEST(InputScriptTest, EveryActionBecomesItsEvents) {
    const InputScript script = InputScript::Parse(R"(# start a run, steer, pause
0.5  press  Return
1    down   Left      # held ...
2.5  up     Left
3    hold   D 1.5
4    click  Canvas/MainMenu/Panel/Play
5    tap    0.25 0.8
6    touch  0.75 0.8 2
7    stick  -0.5
9    quit
)");
    struct Expected {
        float time;
        Kind kind;
        KeyCode key;
        // Set on a release that carries the same time as its own down (press, click, tap). The
        // releases of hold and touch have a time of their own, such as 6 + 2 = 8, and leave it
        // false.
        bool nextFrame;
    };
    const Expected expected[] = {
        {0.5f, Kind::KeyDown, KeyCode::Return, false}, {0.5f, Kind::KeyUp, KeyCode::Return, true},
        {1, Kind::KeyDown, KeyCode::LeftArrow, false}, {2.5f, Kind::KeyUp, KeyCode::LeftArrow, false},
        {3, Kind::KeyDown, KeyCode::D, false},         {4, Kind::PointerDown, KeyCode::None, false},
        {4, Kind::PointerUp, KeyCode::None, true},     {4.5f, Kind::KeyUp, KeyCode::D, false},
        {5, Kind::PointerDown, KeyCode::None, false},  {5, Kind::PointerUp, KeyCode::None, true},
        {6, Kind::PointerDown, KeyCode::None, false},  {7, Kind::Stick, KeyCode::None, false},
        {8, Kind::PointerUp, KeyCode::None, false},    {9, Kind::Quit, KeyCode::None, false},
    };
    const auto& events = script.events();
    // Fatal on a mismatch, because the loop below indexes expected by the size of events.
    ASSERT_EQ(events.size(), std::size(expected));
    for (size_t i = 0; i < events.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(events[i].time, expected[i].time);
        EXPECT_EQ(events[i].kind, expected[i].kind);
        EXPECT_EQ(events[i].key, expected[i].key);
        EXPECT_EQ(events[i].nextFrame, expected[i].nextFrame);
    }
    // These fields matter to some kinds only, so they are picked by position in the sorted list: 5
    // is the down of the click, 8 the down of the tap and 11 the stick.
    EXPECT_EQ(events[5].target, "Canvas/MainMenu/Panel/Play");
    EXPECT_EQ(events[8].point, (Engine::Vector2{0.25f, 0.8f}));
    EXPECT_EQ(events[11].value, -0.5f);
    EXPECT_EQ(events[13].line, 10);
}

TEST(InputScriptTest, BadLinesAreReportedWithTheirNumberAndSkipped) {
    Engine::LogCapture log;
    const InputScript script = InputScript::Parse("1 press Return\n"
                                                  "soon press Return\n"
                                                  "-1 press Return\n"
                                                  "2 press Hyper\n"
                                                  "3 jump\n"
                                                  "4 tap 1.5 0.5\n"
                                                  "5 hold Left\n"
                                                  "6 stick 2\n"
                                                  "7\n"
                                                  "8 quit now\n"
                                                  "9 click\n"
                                                  "10 touch 0.5 0.5 -1\n"
                                                  "11 press Escape\r\n",
                                                  "test.txt");
    // Only the first and the last line survive, with two events each, so index 2 is the down of
    // Escape. That last line ends in \r\n: the carriage return must not become part of the key
    // name.
    ASSERT_EQ(script.events().size(), 4u);
    EXPECT_EQ(script.events()[0].key, KeyCode::Return);
    EXPECT_EQ(script.events()[2].key, KeyCode::Escape);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 11);
    for (int line = 2; line <= 12; ++line)
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "test.txt:" + std::to_string(line) + ":")) << line;
    EXPECT_TRUE(log.Contains("unknown key 'Hyper'"));
    EXPECT_TRUE(log.Contains("unknown action 'jump'"));
}

TEST(InputScriptTest, TakeDueHandsOutEachEventOnceInTimeOrder) {
    InputScript script = InputScript::Parse("2 quit\n1 down A\n1 down B\n");
    EXPECT_TRUE(script.TakeDue(0.5f).empty());
    // An event is due when its time equals the time asked for, so both events at 1 come out here
    // and the call at 1.5 finds nothing.
    const auto first = script.TakeDue(1);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].key, KeyCode::A);  // same time: file order
    EXPECT_EQ(first[1].key, KeyCode::B);
    EXPECT_TRUE(script.TakeDue(1.5f).empty());
    EXPECT_FALSE(script.finished());
    // A call far past the last event still returns it, and only then is the script finished.
    EXPECT_EQ(script.TakeDue(10).size(), 1u);
    EXPECT_TRUE(script.finished());
}

// The cast matters where char is signed: a byte from 0x80 up, as in UTF-8 text, would be negative
// and count as a control character.
bool Printable(const std::string& line) {
    return std::ranges::none_of(line, [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

// A script file can hold any byte: what the log quotes of it (bad words, bad paths) comes without
// terminal escapes, bells or NULs.
TEST(InputScriptTest, ControlCharactersOfAScriptReachTheLogAsQuestionMarks) {
    EngineTests::TempDir dir;
    using namespace std::string_literals;
    // The s suffix makes this a std::string that keeps its full length; as a plain C string it
    // would end at the NUL in the fourth line.
    dir.Write("hostile.txt", "1 press \x1b[31mRed\x07\n"
                             "2 jump\x1b]0;owned\x07\n"
                             "3 click Canvas/\x1b[2JMainMenu\n"
                             "4\x00 quit\n"
                             "5 hold \x7f 1\n"s);
    Engine::LogCapture log;
    const auto script = InputScript::Load(dir.Path() / "hostile.txt");
    // Load succeeds even though all five lines are refused: bad lines cost their events, not the
    // script.
    ASSERT_TRUE(script);
    EXPECT_TRUE(script->events().empty());
    ASSERT_EQ(log.Count(Engine::LogLevel::Error), 5);
    for (const Engine::LogLine& line : log.Lines()) EXPECT_TRUE(Printable(line.message)) << line.message;
    // Each control byte becomes one question mark and the printable rest of the sequence stays, so
    // the word can still be recognised.
    EXPECT_TRUE(log.Contains("unknown key '?[31mRed?'"));
    EXPECT_TRUE(log.Contains("'Canvas/?[2JMainMenu' is not the path of a UI object"));
}

// Through the command line, as a player or a test rig starts the game: a device, a FIFO or a
// directory is refused at once with the reason (no window opens), and so is a file over the limit.
TEST(InputScriptTest, OnlyARegularFileWithinTheLimitIsPlayed) {
    EngineTests::TempDir dir;
    // Opening a FIFO for reading normally blocks until a writer appears, and none does here, so a
    // game that simply opened it would run into the timeout below.
    ASSERT_EQ(::mkfifo((dir.Path() / "fifo").c_str(), 0600), 0);
    dir.Write("huge.txt", std::string(InputScript::kMaxFileBytes + 1, '#'));
    // The tail "\n1 quit\n" is 8 bytes long, which brings the file to exactly kMaxFileBytes. The
    // run of '#' is one long comment, leaving a single event.
    dir.Write("at-the-limit.txt", std::string(InputScript::kMaxFileBytes - 8, '#') + "\n1 quit\n");
    const std::pair<std::string, const char*> refused[] = {
        {"/dev/zero", "not a regular file"},
        {(dir.Path() / "fifo").string(), "not a regular file"},
        {dir.Path().string(), "a directory"},
        {(dir.Path() / "huge.txt").string(), "over the limit"},
        {(dir.Path() / "nonexistent.txt").string(), "No such file"},
    };
    for (const auto& [file, reason] : refused) {
        SCOPED_TRACE(file);
        // The data directory lies inside the temporary one, which keeps the run away from the
        // player's own data.
        const GameProcess game = GameProcess::Run({"--script", file, "--data-dir", (dir.Path() / "data").string()}, {},
                                                  std::chrono::seconds(30));
        EXPECT_FALSE(game.timedOut);
        EXPECT_EQ(game.exitCode, 1) << game.output;
        EXPECT_NE(game.output.find("Input script " + file + " cannot be read: "), std::string::npos) << game.output;
        EXPECT_NE(game.output.find(reason), std::string::npos) << game.output;
    }
    const auto script = InputScript::Load(dir.Path() / "at-the-limit.txt");
    ASSERT_TRUE(script);
    EXPECT_EQ(script->events().size(), 1u);
}

TEST(InputScriptTest, AMissingFileIsAnError) {
    Engine::LogCapture log;
    // A file that cannot be opened gives no script at all, unlike a readable file full of bad
    // lines, which gives an empty one.
    EXPECT_FALSE(InputScript::Load("/nonexistent/script.txt"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "/nonexistent/script.txt"));
}

}  // namespace
