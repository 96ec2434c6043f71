/*
 * Starts the game as a child process, waits for it with a time limit and returns its exit code and
 * everything it printed. Run builds the argument and environment lists, sends the child's output
 * to a temporary file, polls until the child ends or is killed, then reads the file and removes
 * it.
 */
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

// The game's executable run as a user runs it, with its standard output and error in one text. The
// environment is the test's own with `environment` applied (nullopt removes a variable).
struct GameProcess {
    // It also stays -1 when the process could not be started.
    int exitCode = -1;  // -1: killed by a signal, or stopped at the time limit
    bool timedOut = false;
    std::string output;

    static GameProcess Run(const std::vector<std::string>& arguments,
                           const std::map<std::string, std::optional<std::string>>& environment = {},
                           std::chrono::seconds limit = std::chrono::seconds(60)) {
        std::vector<std::string> args = {VORLANE_EXECUTABLE};
        args.insert(args.end(), arguments.begin(), arguments.end());
        // posix_spawn wants null-terminated arrays of pointers. These point into the strings of
        // args, which must not change from here on; the same holds for env and envp.
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> env;
        for (char** e = environ; *e != nullptr; ++e) {
            const std::string entry = *e;
            // Compares the part before the equals sign, so PATH=/bin is matched as PATH.
            // Overridden and removed variables are both left out here; the loop below adds back
            // those with a value.
            if (!environment.contains(entry.substr(0, entry.find('=')))) env.push_back(entry);
        }
        for (const auto& [name, value] : environment)
            if (value) env.push_back(name + "=" + *value);
        std::vector<char*> envp;
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);

        // A file cannot fill up and block the child as an unread pipe would, so the output can
        // wait until the process has ended.
        char outputFile[] = "/tmp/vorlane-game-output-XXXXXX";
        const int fd = ::mkstemp(outputFile);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fd, STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, fd, STDERR_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        pid_t pid = 0;
        GameProcess result;
        const int spawned = ::posix_spawn(&pid, VORLANE_EXECUTABLE, &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        ::close(fd);
        if (spawned == 0) {
            const auto deadline = std::chrono::steady_clock::now() + limit;
            int status = 0;
            // With WNOHANG, zero means the child is still running.
            while (::waitpid(pid, &status, WNOHANG) == 0) {
                if (std::chrono::steady_clock::now() > deadline) {
                    result.timedOut = true;
                    ::kill(pid, SIGKILL);
                    ::waitpid(pid, &status, 0);
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            // WEXITSTATUS has a meaning only after a normal exit, hence the WIFEXITED test.
            if (!result.timedOut && WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
        }
        std::ifstream in(outputFile, std::ios::binary);
        result.output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        ::unlink(outputFile);
        return result;
    }
};
