/*
 * Formats the game's progress once a frame into a stack buffer and hands it to the kernel in one
 * write. A descriptor of -1 means there is no trace, and EndOfFrame then returns at once.
 */
#include "app/ProgressTrace.h"

#include "app/SavedProgress.h"
#include "platform/core/Time.h"
#include "platform/io/Log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace Headless {

ProgressTrace::~ProgressTrace() {
    if (fd_ >= 0) ::close(fd_);
}

bool ProgressTrace::Open(const std::filesystem::path& file) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
    if (fd_ >= 0) return true;
    Engine::Log::Error("Headless: cannot open the progress trace {}: {}", file.string(), std::strerror(errno));
    return false;
}

void ProgressTrace::EndOfFrame() {
    if (fd_ < 0) return;
    char line[SavedProgress::kLineCapacity];
    const size_t length = SavedProgress::OfGame().FormatLine(Engine::Time::frameCount(), line);
    const ssize_t written = ::write(fd_, line, length);
    // A short write counts as a failure too, since finishing the line with a second write would
    // break the rule of one write per line.
    if (written == static_cast<ssize_t>(length)) return;
    Engine::Log::Error("Headless: the progress trace could not be written ({}); it stops here",
                       written < 0 ? std::strerror(errno) : "short write");
    ::close(fd_);
    fd_ = -1;
}

}  // namespace Headless
