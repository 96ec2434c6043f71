#include "platform/io/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <climits>
#include <cerrno>
#include <system_error>

namespace Engine {
namespace {

// Takes errno first: building the message may allocate, and allocation may touch errno.
std::string Describe(int err, std::string_view step, const std::filesystem::path& path) {
    std::string message(step);
    message += ' ';
    message += path.string();
    message += ": ";
    message += std::error_code(err, std::generic_category()).message();
    return message;
}

bool WriteAll(int fd, std::string_view contents) {
    while (!contents.empty()) {
        const ssize_t written = ::write(fd, contents.data(), contents.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        contents.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

}  // namespace

bool AtomicFile::SyncFolderOf(const std::filesystem::path& file, std::string& error) {
    // The folder's name in a buffer on the stack: a save at the end of a frame allocates nothing.
    const std::string& name = file.native();
    const size_t slash = name.rfind('/');
    char dir[PATH_MAX] = ".";
    if (slash == 0) dir[0] = '/';
    if (slash != std::string::npos && slash > 0) {
        if (slash >= sizeof dir) {
            error = "folder name too long: " + name;
            return false;
        }
        name.copy(dir, slash);
        dir[slash] = '\0';
    }
    const int fd = ::open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        error = Describe(err, "cannot open folder", dir);
        return false;
    }
    // Some file systems cannot sync a folder (EINVAL); the rename itself has still happened.
    const int err = ::fsync(fd) == 0 ? 0 : errno;
    const bool synced = err == 0 || err == EINVAL;
    if (!synced) error = Describe(err, "cannot sync folder", dir);
    ::close(fd);
    return synced;
}

std::filesystem::path AtomicFile::TempPathFor(const std::filesystem::path& path) {
    std::filesystem::path temp = path;
    temp += ".tmp";
    return temp;
}

bool AtomicFile::Write(const std::filesystem::path& path, std::string_view contents, std::string& error) {
    return Write(path, TempPathFor(path), contents, true, error);
}

bool AtomicFile::Write(const std::filesystem::path& path, const std::filesystem::path& temp, std::string_view contents,
                       bool sync, std::string& error) {
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = Describe(errno, "cannot create", temp);
        return false;
    }
    bool ok = WriteAll(fd, contents);
    if (!ok) error = Describe(errno, "cannot write", temp);
    if (ok && sync && ::fsync(fd) != 0) {
        ok = false;
        error = Describe(errno, "cannot sync", temp);
    }
    // Network file systems may report a failed write only when the file is closed.
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = Describe(errno, "cannot close", temp);
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        const int err = errno;
        ok = false;
        error = Describe(err, "cannot replace " + path.string() + " with", temp);
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    if (!sync) return true;
    return SyncFolderOf(path, error);
}

}  // namespace Engine
