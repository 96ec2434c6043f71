/*
 * Keeps a file of checksummed records that is only appended to, and finds where its sound part
 * ends. Each record starts with the payload length, a sequence number and a CRC, at offsets 0, 4
 * and 8, followed by the payload. Read yields a Scan that Attach takes as the position and count
 * to go on from; the file itself is opened by the first Append or Reset. Append only writes, and a
 * record is on disk for certain once Sync has succeeded. size_ marks the end of the last whole
 * record, and whatever lies beyond it may be cut.
 */
#include "platform/io/Journal.h"

#include "platform/io/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <system_error>

namespace Engine {
namespace {

// Lowest byte first whatever the machine: 2C 01 00 00 is 300. The unsigned cast keeps bytes above
// 0x7F from spreading their sign bit.
uint32_t LoadU32(const char* p) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<unsigned char>(p[i])) << (8 * i);
    return v;
}

void StoreU32(char* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Passing in an earlier result continues it, so header and payload are summed as one run without
// being joined.
uint32_t Crc(uint32_t crc, std::string_view bytes) {
    return static_cast<uint32_t>(
        ::crc32(crc, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

std::string Describe(int err, std::string_view step, const std::filesystem::path& path) {
    return std::string(step) + ' ' + path.string() + ": " + std::error_code(err, std::generic_category()).message();
}

}  // namespace

uint32_t Journal::Checksum(std::string_view bytes) { return Crc(0, bytes); }

// Stops at the first record that is cut short, out of sequence, fails its checksum or is refused
// by onRecord. That record and all after it stay outside validBytes, so opening the file after
// Attach cuts them off.
Journal::Scan Journal::Read(std::string_view bytes, uint32_t seed, const std::function<bool(std::string_view)>& onRecord) {
    Scan scan;
    while (bytes.size() - scan.validBytes >= kHeaderBytes) {
        const char* header = bytes.data() + scan.validBytes;
        const uint32_t length = LoadU32(header);
        if (length > kMaxPayloadBytes || bytes.size() - scan.validBytes - kHeaderBytes < length) break;
        // Numbers start at 1: after three good records the next must carry 4.
        if (LoadU32(header + 4) != scan.records + 1) break;
        const std::string_view payload(header + kHeaderBytes, length);
        // The seed goes in first, so a record written under a different seed does not match.
        if (Crc(Crc(seed, {header, 8}), payload) != LoadU32(header + 8)) break;
        if (!onRecord(payload)) break;
        scan.validBytes += kHeaderBytes + length;
        ++scan.records;
    }
    return scan;
}

Journal::~Journal() { Close(); }

void Journal::Attach(std::filesystem::path path, uint32_t seed, Scan scan) {
    Close();
    path_ = std::move(path);
    seed_ = seed;
    sequence_ = scan.records;
    size_ = scan.validBytes;
    unsynced_ = false;
}

bool Journal::Open(std::string& error) {
    if (fd_ >= 0) return true;
    std::error_code ignored;
    // Asked before open, which would create the file. If the check itself fails the file counts as
    // new, which costs one more folder sync.
    created_ = !std::filesystem::exists(path_, ignored);
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        error = Describe(errno, "cannot open", path_);
        return false;
    }
    // A record torn by a crash, or anything else after the last whole one, goes before we append.
    if (::ftruncate(fd_, static_cast<off_t>(size_)) != 0) {
        error = Describe(errno, "cannot cut the torn end of", path_);
        Close();
        return false;
    }
    return true;
}

bool Journal::Append(std::string_view payload, std::string& error) {
    if (!Open(error)) return false;
    char header[kHeaderBytes];
    StoreU32(header, static_cast<uint32_t>(payload.size()));
    StoreU32(header + 4, sequence_ + 1);
    StoreU32(header + 8, Crc(Crc(seed_, {header, 8}), payload));
    // One write of the whole record (the buffer keeps its capacity).
    record_.assign(header, kHeaderBytes);
    record_.append(payload);
    // pwrite may take only part of the record, so the rest is written from where it stopped.
    for (size_t done = 0; done < record_.size();) {
        const ssize_t written =
            ::pwrite(fd_, record_.data() + done, record_.size() - done, static_cast<off_t>(size_ + done));
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            // A write of zero bytes sets no errno, so it is reported as a full disk.
            error = Describe(written < 0 ? errno : ENOSPC, "cannot write", path_);
            if (::ftruncate(fd_, static_cast<off_t>(size_)) != 0) Close();  // reopening cuts it again
            return false;
        }
        done += static_cast<size_t>(written);
    }
    // Advanced only once the whole record is written; after a failure the next Append uses the
    // same offset and number.
    size_ += record_.size();
    ++sequence_;
    unsynced_ = true;
    return true;
}

bool Journal::Sync(std::string& error) {
    if (fd_ < 0) return true;
    if (::fdatasync(fd_) != 0) {
        error = Describe(errno, "cannot sync", path_);
        return false;
    }
    // fdatasync covers the file's contents but not its name in the folder. The flag stays set if
    // the folder sync fails, so the next Sync tries again.
    if (created_) {
        if (!AtomicFile::SyncFolderOf(path_, error)) return false;
        created_ = false;
    }
    unsynced_ = false;
    return true;
}

bool Journal::Reset(uint32_t seed, std::string& error) {
    // Set before Open, so that a file being opened is cut to nothing; one already open is emptied
    // by the ftruncate below.
    size_ = 0;
    if (!Open(error)) return false;
    if (::ftruncate(fd_, 0) != 0) {
        error = Describe(errno, "cannot empty", path_);
        Close();
        return false;
    }
    seed_ = seed;
    sequence_ = 0;
    unsynced_ = true;
    return Sync(error);
}

// Does not sync. Path, size and sequence stay, so a later Append reopens the file and goes on from
// the same place.
void Journal::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

}  // namespace Engine
