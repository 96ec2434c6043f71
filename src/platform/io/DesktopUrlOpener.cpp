#include "platform/io/DesktopUrlOpener.h"

#include "platform/io/ChildEnvironment.h"
#include "platform/io/Log.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <system_error>
#include <thread>

extern char** environ;

namespace Engine {
namespace {

void ReapLater(pid_t pid) {
    // xdg-open may stay until the browser it started exits; wait for it without holding up the game.
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
            Log::Error("OpenURL: xdg-open exited with status {}", WEXITSTATUS(status));
    }).detach();
}

}  // namespace

bool DesktopUrlOpener::Open(const std::string& url) {
    std::string target = WebAddressFor(url);
    std::string program = "xdg-open";
    char* argv[] = {program.data(), target.data(), nullptr};
    // The handler and the browser it starts get no secret of the game's.
    const ChildEnvironment environment(environ);
    pid_t pid = 0;
    const int result = ::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environment.Entries());
    if (result != 0) {
        Log::Error("OpenURL: cannot start xdg-open: {}", std::error_code(result, std::generic_category()).message());
        return false;
    }
    ReapLater(pid);
    return true;
}

}  // namespace Engine
