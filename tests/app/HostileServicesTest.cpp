/*
 * Plays the headless game as a child process against local HTTP services that fail in one of four
 * ways, and checks that it runs its full time, logs the failures and leaves the region result
 * unsaved. A HostileGame copies the assets, writes its own server's URLs into the copied settings
 * and starts the executable on them. The server's threads answer and count requests while the game
 * runs; the log and report are read once it has ended. Start must succeed before Wait, and the
 * test starts every game before it waits for the first.
 */
#include "platform/io/Paths.h"
#include "platform/io/TempDir.h"
#include "support/LocalHttpServer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

enum class Hostility { TimesOut, Garbage, Huge, ClosesMidAnswer };

// The geolocation and cross-promotion services on 127.0.0.1, both failing the same way.
class HostileServer {
public:
    explicit HostileServer(Hostility hostility) : hostility_(hostility) {
        // Builds one handler per route, each holding a reference to its own counter. The hit is
        // counted before the answer, so a request that the game gives up on still counts.
        const auto serve = [this](std::atomic<int>& hits) {
            return [this, &hits](const httplib::Request&, httplib::Response& res) {
                ++hits;
                Answer(res);
            };
        };
        http_.server.Get("/json", serve(geolocationHits_));
        http_.server.Get("/promotions/cross.php", serve(promotionHits_));
        http_.Start();
    }
    ~HostileServer() {
        // Set before the server stops: a handler in the time-out loop then leaves within about 20
        // ms instead of sitting out its 15 seconds.
        stopping_ = true;
        http_.Stop();
    }

    std::string Url(const std::string& path) const { return http_.Url(path); }
    int geolocationHits() const { return geolocationHits_; }
    int promotionHits() const { return promotionHits_; }

private:
    void Answer(httplib::Response& res) {
        // Static, so the content provider below can use it without a capture, even after this
        // method has returned.
        static const std::string kVirginia = R"({"country": "US", "region": "Virginia"})";
        switch (hostility_) {
            case Hostility::TimesOut: {
                // Longer than any of the game's time-outs, unless the test is ending.
                const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
                while (!stopping_ && std::chrono::steady_clock::now() < until)
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                res.set_content(kVirginia, "application/json");
                break;
            }
            case Hostility::Garbage: {
                std::string bytes = "\x89PNG\r\n\x1a\n<html><body>{\"apps\": [";
                // 7919 is odd, so each run of 256 steps yields every byte value once: i = 0 gives
                // 0, i = 1 gives 239. Appending char by char keeps the zero bytes in the string.
                for (int i = 0; i < 2000; ++i) bytes += static_cast<char>((i * 7919) % 256);
                res.set_content(bytes, "application/json");
                break;
            }
            case Hostility::Huge:
                // Well-formed JSON with about 4 MiB of padding (4 << 20 = 4194304 characters), so
                // its size is the only thing wrong with it.
                res.set_content(R"({"country": "US", "region": "Virginia", "apps": [], "pad": ")" +
                                    std::string(4 << 20, 'x') + "\"}",
                                "application/json");
                break;
            case Hostility::ClosesMidAnswer:
                // Announces 65536 bytes but sends the 39 of kVirginia. Those are complete JSON by
                // themselves, so only the missing length tells the game that the transfer failed.
                res.set_content_provider(64 * 1024, "application/json", [](size_t, size_t, httplib::DataSink& sink) {
                    sink.write(kVirginia.data(), kVirginia.size());
                    return false;  // drops the connection short of the length announced
                });
                break;
        }
    }

    Hostility hostility_;
    // Atomic like the counters, because the handlers use them on the server's threads while the
    // test's thread sets or reads them.
    std::atomic<bool> stopping_{false};
    std::atomic<int> geolocationHits_{0};
    std::atomic<int> promotionHits_{0};
    LocalHttpServer http_;  // last: stopped before what its handlers touch goes
};

// The headless game with both services pointed at a hostile server through a copy of its assets,
// and consent not required, so that the region test runs at start-up.
class HostileGame {
public:
    explicit HostileGame(Hostility hostility) : server(hostility) {
        const std::filesystem::path source = Engine::Paths::AssetsDirectory();
        std::filesystem::copy(source, dir.Path() / "assets", std::filesystem::copy_options::recursive);
        nlohmann::json settings = nlohmann::json::parse(std::ifstream(source / "settings.json"));
        settings["geolocationUrl"] = server.Url("/json");
        settings["crossPromotionHost"] = server.Url("");
        // Overwrites the copy only, so games running side by side don't share settings. The
        // temporary stream closes at the end of this statement, so the file is complete before
        // Start.
        std::ofstream(dir.Path() / "assets" / "settings.json") << settings.dump(2);
    }

    bool Start() {
        // 45 seconds at 20 frames a second make the 900 frames the test expects in the report.
        std::vector<std::string> args = {VORLANE_EXECUTABLE, "--headless", "--consent", "not-required", "--seconds",
                                         "45", "--fps", "20", "--seed", "5", "--skill", "0.9", "--mode", "level",
                                         "--data-dir", (dir.Path() / "data").string(), "--report",
                                         (dir.Path() / "report.json").string()};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> env = {"VORLANE_ASSETS_DIR=" + (dir.Path() / "assets").string()};
        // Passes on the inherited environment without its own VORLANE_ASSETS_DIR, leaving a single
        // entry for that name. 19 is the length of the prefix with its equals sign.
        for (char** e = environ; *e; ++e)
            if (std::strncmp(*e, "VORLANE_ASSETS_DIR=", 19) != 0) env.emplace_back(*e);
        // Pointers are taken only once env is full, since growing the vector could move the
        // strings and leave them dangling.
        std::vector<char*> envp;
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        const std::string log = (dir.Path() / "log.txt").string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Must follow the opening of the log, as the actions run in the order added. Both streams
        // then share one file offset and don't overwrite each other.
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        const int spawned = posix_spawn(&pid_, VORLANE_EXECUTABLE, &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        return spawned == 0;
    }

    // The exit status; the log and report are read then.
    int Wait() {
        // The raw wait status: 0 only for a normal exit with code 0, so a game killed by a signal
        // fails the test as well.
        int status = 0;
        ::waitpid(pid_, &status, 0);
        std::ifstream in(dir.Path() / "log.txt");
        std::stringstream text;
        text << in.rdbuf();
        log = text.str();
        std::ifstream reportFile(dir.Path() / "report.json");
        // With exceptions off, a missing or broken report becomes a discarded value, which the
        // test's is_object check turns into a failure that shows the log.
        report = nlohmann::json::parse(reportFile, nullptr, false);
        return status;
    }

    // The lines logged at `level` ("error", "warning").
    std::vector<std::string> Lines(const std::string& level) const {
        std::vector<std::string> lines;
        std::istringstream in(log);
        for (std::string line; std::getline(in, line);)
            if (line.rfind("[" + level + "] ", 0) == 0) lines.push_back(line);
        return lines;
    }

    EngineTests::TempDir dir;
    HostileServer server;
    std::string log;
    nlohmann::json report;

private:
    // Set by Start. Wait relies on it, since waitpid with 0 would take any child of the process
    // group.
    pid_t pid_ = 0;
};

// Searching backwards from position 0 can match only at the very start, so the rest of the line
// isn't scanned.
bool StartsWith(const std::string& line, const char* prefix) { return line.rfind(prefix, 0) == 0; }

// Whatever the geolocation and cross-promotion services do, the game reaches its main menu, plays
// and says in its log what failed; the region test is asked again at the next start.
TEST(HostileServices, TheGameGoesOnAndLogsWhatFailed) {
    const struct {
        const char* name;
        Hostility hostility;
        const char* lookupError;  // in the region test's error line
    } cases[] = {
        {"time-out", Hostility::TimesOut, "timed out"},
        {"garbage", Hostility::Garbage, "not JSON"},
        {"huge answer", Hostility::Huge, "response too large"},
        {"connection closed mid-answer", Hostility::ClosesMidAnswer, "transfer closed"},
    };
    // All at once: most of their time is the time-outs'.
    std::vector<std::unique_ptr<HostileGame>> games;
    for (const auto& c : cases) {
        // Held by pointer because a HostileGame can't be moved: its server's handlers keep the
        // server's address.
        games.push_back(std::make_unique<HostileGame>(c.hostility));
        ASSERT_TRUE(games.back()->Start()) << c.name;
    }
    for (size_t i = 0; i < games.size(); ++i) {
        HostileGame& game = *games[i];
        SCOPED_TRACE(cases[i].name);
        ASSERT_EQ(game.Wait(), 0) << game.log;
        ASSERT_TRUE(game.report.is_object()) << game.log;
        EXPECT_EQ(game.report["frames"], 900);
        ASSERT_GE(game.report["runs"].get<int>(), 1) << "no run started from the main menu\n" << game.log;
        EXPECT_GT(game.report["runDetails"][0]["distance"].get<float>(), 100) << game.log;

        // Exactly one: the region test doesn't ask again within the same run, even after a
        // failure.
        EXPECT_EQ(game.server.geolocationHits(), 1);
        EXPECT_GE(game.server.promotionHits(), 1) << "the cross-promotion button never asked";
        int lookupErrors = 0;
        for (const std::string& line : game.Lines("error")) {
            // Sorts the error lines: the region test's must name this case's failure, and any
            // other must come from the cross-promotion.
            if (StartsWith(line, "[error] Exception : ")) {
                ++lookupErrors;
                EXPECT_NE(line.find(cases[i].lookupError), std::string::npos) << line;
            } else {
                // The cross-promotion's failed requests, and its answers that are no JSON.
                EXPECT_TRUE(StartsWith(line, "[error] WWW Error: ") || StartsWith(line, "[error] JSON parse error: "))
                    << "unexpected: " << line;
            }
        }
        EXPECT_EQ(lookupErrors, 1) << game.log;
        // Nothing stored, in the file or its journal: the next start asks again.
        for (const char* file : {"prefs.json", "prefs.journal"}) {
            // A file that doesn't exist reads as empty and so passes.
            std::ifstream prefs(game.dir.Path() / "data" / file);
            std::stringstream saved;
            saved << prefs.rdbuf();
            EXPECT_EQ(saved.str().find("isCustomGdprRegion"), std::string::npos) << file;
        }
    }
}

}  // namespace
