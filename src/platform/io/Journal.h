#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace Engine {

// An append-only file of records, each a 12-byte header (payload length, sequence number, checksum:
// 32-bit little-endian) and its payload. Sequence numbers count from 1 after each reset. The checksum
// is the CRC-32 of the header's first 8 bytes and the payload, continued from the journal's seed: the
// CRC-32 of the file the journal follows, so records written after another version of that file
// never replay over this one. Appends are not synced; Sync makes them survive a power cut.
class Journal {
public:
    static constexpr size_t kHeaderBytes = 12;
    static constexpr uint32_t kMaxPayloadBytes = 1u << 20;

    // How much of a journal's bytes is whole records.
    struct Scan {
        size_t validBytes = 0;
        uint32_t records = 0;
    };
    // Calls `onRecord` with each record's payload in order, up to the first torn, damaged or
    // out-of-sequence record, or up to a payload `onRecord` refuses (answers false).
    static Scan Read(std::string_view bytes, uint32_t seed, const std::function<bool(std::string_view)>& onRecord);
    static uint32_t Checksum(std::string_view bytes);

    Journal() = default;
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;
    ~Journal();

    // Appends go to `path` after its first `scan.validBytes`, which hold `scan.records` records written
    // with `seed`; whatever follows them is cut off at the first append.
    void Attach(std::filesystem::path path, uint32_t seed, Scan scan);
    // On failure nothing of the record stays in the file (as far as the file system lets us cut it).
    bool Append(std::string_view payload, std::string& error);
    bool Sync(std::string& error);
    // Empties the journal, durably, for records that follow a file of CRC `seed`.
    bool Reset(uint32_t seed, std::string& error);
    void Close();

    size_t Size() const { return size_; }
    bool Unsynced() const { return unsynced_; }

private:
    bool Open(std::string& error);

    std::filesystem::path path_;
    int fd_ = -1;
    uint32_t seed_ = 0;
    uint32_t sequence_ = 0;  // of the last record
    size_t size_ = 0;
    bool unsynced_ = false;
    bool created_ = false;  // its name is not yet synced into the folder
    std::string record_;
};

}  // namespace Engine
