#include "platform/io/DataDirectoryLock.h"

#include "platform/io/Log.h"
#include "platform/io/Paths.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <string>

namespace Engine {

bool DataDirectoryLock::Acquire() {
    const std::filesystem::path file = Paths::DataDirectory() / "vorlane.lock";
    // Not closed on purpose: the lock lasts as long as the process. Not inherited by the programs the
    // game starts (a browser outliving the game must not hold it).
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Warning("Cannot lock the data directory ({}: {}); another copy of the game could overwrite its saves",
                     file.string(), std::strerror(errno));
        return true;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        if (err != EWOULDBLOCK) {
            Log::Warning("Cannot lock the data directory ({}: {}); another copy of the game could overwrite its saves",
                         file.string(), std::strerror(err));
            ::close(fd);
            return true;
        }
        char text[32] = {};
        const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
        int pid = 0;
        std::from_chars(text, text + (n > 0 ? n : 0), pid);
        Log::Error("Another copy of the game is already running on the data directory {}{}; quit it first, or "
                   "start this one with another --data-dir",
                   Paths::DataDirectory().string(), pid > 0 ? " (process " + std::to_string(pid) + ")" : std::string());
        ::close(fd);
        return false;
    }
    // Who holds it, for the message of a second copy.
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size()))
        Log::Warning("Cannot write the process id into {}: {}", file.string(), std::strerror(errno));
    return true;
}

}  // namespace Engine
