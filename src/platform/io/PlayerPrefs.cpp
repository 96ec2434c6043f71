#include "platform/io/PlayerPrefs.h"

#include "platform/io/BitCast.h"
#include "platform/io/AtomicFile.h"
#include "platform/io/Journal.h"
#include "platform/io/Log.h"
#include "platform/io/Paths.h"
#include "platform/io/PrefsRecord.h"
#include "platform/io/PrefsSnapshot.h"
#include "platform/io/WallClock.h"

#include <bit>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

namespace Engine {
namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kFileName = "prefs.json";
constexpr const char* kJournalName = "prefs.journal";
constexpr auto kRetryDelay = std::chrono::seconds(1);
// Appends reach the file at the end of every frame, so a crash of the game loses none; the fsync
// that also protects them from a power cut costs milliseconds, so it runs at most this often.
constexpr auto kSyncInterval = std::chrono::seconds(2);
// A journal this long is folded into the file: a few minutes of record runs, replayed in milliseconds.
constexpr size_t kFoldBytes = 256 * 1024;
// The game's file holds a few kilobytes; anything far larger is not one of ours and is not read.
constexpr uintmax_t kMaxFileBytes = 1024 * 1024;

struct PrefsState {
    std::mutex mutex;
    bool loaded = false;
    // False when a damaged file could not be moved aside: writing would destroy it.
    bool writable = true;
    std::filesystem::path file;
    std::filesystem::path tempFile;
    std::filesystem::path journalFile;
    PrefsEntries entries;

    // The changes not yet saved: everything deleted first, then these keys, then these entries.
    bool dirty = false;
    bool cleared = false;
    std::vector<std::string> deleted;
    std::vector<PrefsEntries::iterator> changed;

    Journal journal;
    uint32_t fileChecksum = 0;  // of prefs.json as last read or written: the journal's seed
    bool foldNeeded = false;    // the journal could not be emptied after a fold
    Clock::time_point syncDue{};

    int failures = 0;  // failed saves in a row
    Clock::time_point retryAt{};

    std::string text;     // the file's next contents, rebuilt in place
    std::string payload;  // the next record's
    bool reportedBadUtf8 = false;
};

PrefsState& State() {
    static PrefsState state;
    return state;
}

void ReportUtf8(PrefsState& state, bool clean) {
    if (clean || state.reportedBadUtf8) return;
    Log::Error("PlayerPrefs: some keys or texts are not valid UTF-8; their invalid bytes are saved as U+FFFD");
    state.reportedBadUtf8 = true;
}

// The first failure of a streak is logged, then the 2nd, 4th, 8th...: with a retry a second, a disk
// that stays full logs a dozen lines in an hour, never one per frame.
bool Failed(PrefsState& state, std::string_view error) {
    ++state.failures;
    if (std::has_single_bit(static_cast<unsigned>(state.failures))) {
        if (state.failures == 1)
            Log::Error("PlayerPrefs: could not save, will retry: {}", error);
        else
            Log::Error("PlayerPrefs: could not save ({} times in a row), will retry: {}", state.failures, error);
    }
    state.retryAt = Clock::now() + kRetryDelay;
    return false;
}

void Saved(PrefsState& state) {
    if (state.failures > 0)
        Log::Info("PlayerPrefs: saved {} again after {} failed attempts", state.file.string(), state.failures);
    state.failures = 0;
    for (const auto& it : state.changed) it->second.pending = false;
    state.changed.clear();
    state.deleted.clear();
    state.cleared = false;
    state.dirty = false;
}

// Rewrites prefs.json with everything and empties the journal. The journal is synced first: should
// the new file come out byte for byte the old one, it is replayed whole over it after a power cut.
bool Fold(PrefsState& state) {
    if (!state.writable) return Failed(state, state.file.string() + " is damaged and could not be moved aside");
    std::string error;
    if (!state.journal.Sync(error)) return Failed(state, error);
    ReportUtf8(state, PrefsSnapshot::Serialize(state.entries, state.text));
    if (state.text.size() > kMaxFileBytes) return Failed(state, "the preferences have grown past 1 MiB");
    if (!AtomicFile::Write(state.file, state.tempFile, state.text, true, error)) return Failed(state, error);
    state.fileChecksum = Journal::Checksum(state.text);
    Saved(state);
    // Records in the journal now follow the old file: they would never replay, but new ones after
    // them would not either.
    state.foldNeeded = !state.journal.Reset(state.fileChecksum, error);
    if (state.foldNeeded) return Failed(state, error);
    return true;
}

// Appends this frame's changes as one record; folds when the journal has grown long.
bool Append(PrefsState& state, bool sync) {
    if (!state.writable) return Failed(state, state.file.string() + " is damaged and could not be moved aside");
    if (state.foldNeeded) return Fold(state);
    ReportUtf8(state, PrefsRecord::Encode(state.cleared, state.deleted, state.changed, state.payload));
    if (state.payload.size() > kFoldBytes) return Fold(state);
    std::string error;
    const bool wasSynced = !state.journal.Unsynced();
    if (!state.journal.Append(state.payload, error)) return Failed(state, error);
    Saved(state);
    if (wasSynced) state.syncDue = Clock::now() + kSyncInterval;
    if (state.journal.Size() >= kFoldBytes) return Fold(state);
    if (sync && !state.journal.Sync(error)) return Failed(state, error);
    return true;
}

std::filesystem::path FreeDamagedName(const std::filesystem::path& file) {
    const std::string base = file.string() + ".damaged-" + std::to_string(WallClock::UtcNowSeconds());
    std::filesystem::path candidate = base;
    std::error_code error;
    for (int n = 2; std::filesystem::exists(candidate, error); ++n) candidate = base + "-" + std::to_string(n);
    return candidate;
}

// Never deletes what the player had: the damaged file keeps its bytes under a new name. `next` says
// what the game does instead. False (and nothing is saved from now on) when it could not be moved.
bool SetAside(PrefsState& state, const std::filesystem::path& file, std::string_view reason, std::string_view next) {
    const std::filesystem::path aside = FreeDamagedName(file);
    std::error_code error;
    std::filesystem::rename(file, aside, error);
    if (error) {
        state.writable = false;
        Log::Error("PlayerPrefs: {} is damaged ({}) and could not be moved to {} ({}); starting on defaults "
                   "without saving",
                   file.string(), reason, aside.string(), error.message());
        return false;
    }
    Log::Error("PlayerPrefs: {} is damaged ({}); moved it to {} and {}", file.string(), reason, aside.string(), next);
    return true;
}

enum class FileRead { Missing, Read, Damaged };

// Reads a whole file of at most kMaxFileBytes; `reason` says why it is damaged.
FileRead ReadFile(const std::filesystem::path& file, std::string& out, std::string& reason) {
    std::error_code error;
    const auto status = std::filesystem::status(file, error);
    if (status.type() == std::filesystem::file_type::not_found) return FileRead::Missing;
    if (status.type() != std::filesystem::file_type::regular) return reason = "not a regular file", FileRead::Damaged;
    const uintmax_t size = std::filesystem::file_size(file, error);
    if (error || size > kMaxFileBytes) return reason = "larger than 1 MiB", FileRead::Damaged;
    std::ifstream in(file, std::ios::binary);
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in && !in.eof()) return reason = "unreadable", FileRead::Damaged;
    return FileRead::Read;
}

// Replays the journal's whole records over the entries read from prefs.json, whose bytes it follows.
Journal::Scan Replay(PrefsState& state, uint32_t seed) {
    std::string bytes, reason;
    const FileRead read = ReadFile(state.journalFile, bytes, reason);
    if (read == FileRead::Missing) return {};
    if (read == FileRead::Damaged) {
        SetAside(state, state.journalFile, reason, "went on from " + state.file.string() + " alone");
        return {};
    }
    const Journal::Scan scan =
        Journal::Read(bytes, seed, [&](std::string_view payload) { return PrefsRecord::Apply(payload, state.entries); });
    // A record cut short by a crash or a power cut, or records written after an older prefs.json: none
    // of it belongs to what the file and the whole records hold.
    if (scan.validBytes < bytes.size())
        Log::Info("PlayerPrefs: replayed {} records of {}; dropped the {} bytes after them (a save cut short)",
                  scan.records, state.journalFile.string(), bytes.size() - scan.validBytes);
    return scan;
}

void LoadLocked(PrefsState& state) {
    state.loaded = true;
    state.writable = true;
    state.foldNeeded = false;
    state.failures = 0;
    state.entries.clear();
    state.changed.clear();
    state.deleted.clear();
    state.cleared = state.dirty = false;
    state.file = Paths::DataDirectory() / kFileName;
    state.tempFile = AtomicFile::TempPathFor(state.file);
    state.journalFile = Paths::DataDirectory() / kJournalName;

    std::string bytes, damage;
    if (ReadFile(state.file, bytes, damage) == FileRead::Read) damage = PrefsSnapshot::Parse(bytes, state.entries);
    state.fileChecksum = Journal::Checksum(bytes);
    state.journal.Attach(state.journalFile, state.fileChecksum, Replay(state, state.fileChecksum));
    if (damage.empty() || !state.writable) return;

    const std::string next = state.entries.empty()
                                 ? std::string("started on defaults")
                                 : "kept its " + std::to_string(state.entries.size()) + " readable entries";
    if (!SetAside(state, state.file, damage, next)) return;
    if (!state.entries.empty()) {
        Fold(state);
        return;
    }
    // No file now: a journal left over would not replay over nothing.
    state.fileChecksum = Journal::Checksum("");
    std::string error;
    if (std::filesystem::exists(state.journalFile)) state.foldNeeded = !state.journal.Reset(state.fileChecksum, error);
}

PrefsState& Loaded() {
    PrefsState& state = State();
    if (!state.loaded) LoadLocked(state);
    return state;
}

void MarkChanged(PrefsState& state, PrefsEntries::iterator it) {
    if (!it->second.pending) {
        it->second.pending = true;
        state.changed.push_back(it);
    }
    state.dirty = true;
}

bool Same(float stored, float value) { return BitCast<uint32_t>(stored) == BitCast<uint32_t>(value); }
bool Same(int stored, int value) { return stored == value; }
bool Same(const std::string& stored, std::string_view value) { return stored == value; }

// `V` is what T is made from (a string_view for texts). A value of the same type is changed in place,
// so that saving a changed text no longer than the old one allocates nothing.
template <typename T, typename V>
void Set(std::string_view key, V value) {
    PrefsState& state = State();
    std::lock_guard lock(state.mutex);
    Loaded();
    auto it = state.entries.find(key);
    if (it == state.entries.end()) {
        it = state.entries.emplace(std::string(key), PrefsEntry{PrefsValue(std::in_place_type<T>, T(value))}).first;
    } else if (T* stored = std::get_if<T>(&it->second.value)) {
        if (Same(*stored, value)) return;
        *stored = value;
    } else {
        it->second.value.template emplace<T>(value);
    }
    MarkChanged(state, it);
}

template <typename T, typename D>
T Get(std::string_view key, D&& defaultValue) {
    PrefsState& state = State();
    std::lock_guard lock(state.mutex);
    Loaded();
    auto it = state.entries.find(key);
    if (it != state.entries.end()) {
        if (const T* value = std::get_if<T>(&it->second.value)) return *value;
    }
    return T(std::forward<D>(defaultValue));
}

}  // namespace

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) { return Get<int>(key, defaultValue); }
void PlayerPrefs::SetInt(std::string_view key, int value) { Set<int>(key, value); }
float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) { return Get<float>(key, defaultValue); }
void PlayerPrefs::SetFloat(std::string_view key, float value) { Set<float>(key, value); }

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return Get<std::string>(key, defaultValue);
}

void PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue, std::string& out) {
    PrefsState& state = State();
    std::lock_guard lock(state.mutex);
    Loaded();
    auto it = state.entries.find(key);
    const std::string* value = it != state.entries.end() ? std::get_if<std::string>(&it->second.value) : nullptr;
    if (value)
        out.assign(*value);
    else
        out.assign(defaultValue);
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) { Set<std::string>(key, value); }

bool PlayerPrefs::HasKey(std::string_view key) {
    PrefsState& state = State();
    std::lock_guard lock(state.mutex);
    return Loaded().entries.contains(key);
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    PrefsState& state = State();
    std::lock_guard lock(state.mutex);
    auto it = Loaded().entries.find(key);
    if (it == state.entries.end()) return;
    if (it->second.pending) std::erase(state.changed, it);
    state.deleted.emplace_back(key);
    state.entries.erase(it);
    state.dirty = true;
}

void PlayerPrefs::DeleteAll() {
    PrefsState& state = State();
    std::lock_guard lock(state.mutex);
    if (Loaded().entries.empty()) return;
    state.entries.clear();
    state.changed.clear();
    state.deleted.clear();
    state.cleared = true;
    state.dirty = true;
}

bool PlayerPrefs::Save() {
    PrefsState& state = State();
    std::lock_guard lock(state.mutex);
    return Fold(Loaded());
}

void PlayerPrefs::FlushIfDirty() {
    PrefsState& state = State();
    std::lock_guard lock(state.mutex);
    if (state.dirty && (state.failures == 0 || Clock::now() >= state.retryAt)) Append(state, false);
    if (state.journal.Unsynced() && Clock::now() >= state.syncDue) {
        std::string error;
        if (!state.journal.Sync(error)) state.syncDue = Clock::now() + kRetryDelay;  // the next sync tries again
    }
}

bool PlayerPrefs::SyncToDisk() {
    PrefsState& state = State();
    std::lock_guard lock(state.mutex);
    if (!state.loaded) return true;
    if (state.dirty) return Append(state, true);
    std::string error;
    if (!state.journal.Sync(error)) {
        Log::Error("PlayerPrefs: could not sync: {}", error);
        return false;
    }
    return true;
}

void PlayerPrefs::Load() {
    PrefsState& state = State();
    std::lock_guard lock(state.mutex);
    LoadLocked(state);
}

void PlayerPrefs::ResetForTests() {
    PrefsState& state = State();
    std::lock_guard lock(state.mutex);
    state.loaded = false;
    state.dirty = false;
    state.journal.Close();
    state.entries.clear();
    state.changed.clear();
    state.deleted.clear();
}

}  // namespace Engine
