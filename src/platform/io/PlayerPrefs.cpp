#include "platform/io/PlayerPrefs.h"

#include "platform/io/AtomicFile.h"
#include "platform/io/Log.h"
#include "platform/io/Paths.h"
#include "platform/io/WallClock.h"

#include <nlohmann/json.hpp>

#include <bit>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <system_error>
#include <variant>

namespace Engine {
namespace {

using Value = std::variant<int, float, std::string>;
using Clock = std::chrono::steady_clock;

constexpr const char* kFileName = "prefs.json";
constexpr auto kRetryDelay = std::chrono::seconds(1);
// Every frame's changes reach the file at the end of the frame, so a crash of the game loses none;
// the fsync that also protects them from a power cut costs milliseconds, so it runs at most this often.
constexpr auto kSyncInterval = std::chrono::seconds(2);

struct PrefsState {
    std::mutex mutex;
    bool loaded = false;
    bool dirty = false;
    // False when a damaged file could not be moved aside: writing would destroy it.
    bool writable = true;
    bool lastWriteFailed = false;
    Clock::time_point retryAt{};
    bool unsynced = false;  // written since the last fsync
    Clock::time_point syncDue{};
    std::filesystem::path file;
    std::filesystem::path tempFile;
    std::map<std::string, Value, std::less<>> entries;
    std::string text;  // the file's next contents, rebuilt in place
    bool reportedBadUtf8 = false;
};

PrefsState& State() {
    static PrefsState state;
    return state;
}

// A float that JSON cannot hold as a number (infinities, NaN) is kept as its bit pattern, "0x7f800000",
// so every float comes back bit for bit.
std::optional<float> DecodeFloat(const nlohmann::json& v) {
    if (v.is_number()) {
        const double d = v.get<double>();
        if (std::fabs(d) > std::numeric_limits<float>::max()) return std::nullopt;
        return static_cast<float>(d);
    }
    if (!v.is_string()) return std::nullopt;
    const std::string& text = v.get_ref<const std::string&>();
    if (text.size() != 10 || text.compare(0, 2, "0x") != 0) return std::nullopt;
    uint32_t bits = 0;
    const auto [end, error] = std::from_chars(text.data() + 2, text.data() + text.size(), bits, 16);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return std::bit_cast<float>(bits);
}

std::optional<Value> Decode(const nlohmann::json& entry) {
    if (!entry.is_object() || entry.size() != 1) return std::nullopt;
    const auto member = entry.begin();
    const std::string& tag = member.key();
    const nlohmann::json& v = member.value();
    if (tag == "int") {
        if (!v.is_number_integer()) return std::nullopt;
        if (v.is_number_unsigned()) {
            if (v.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
        } else {
            const int64_t n = v.get<int64_t>();
            if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) return std::nullopt;
        }
        return Value(std::in_place_type<int>, v.get<int>());
    }
    if (tag == "float") {
        if (auto f = DecodeFloat(v)) return Value(std::in_place_type<float>, *f);
        return std::nullopt;
    }
    if (tag == "string" && v.is_string()) return Value(std::in_place_type<std::string>, v.get<std::string>());
    return std::nullopt;
}

// Length of the well-formed UTF-8 sequence at the start of `s`, or 0.
size_t Utf8Sequence(std::string_view s) {
    const auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char c = b(0);
    if (c < 0x80) return 1;
    size_t n = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
    if (n == 0 || s.size() < n) return 0;
    for (size_t i = 1; i < n; ++i)
        if ((b(i) & 0xC0) != 0x80) return 0;
    if (n == 3 && ((c == 0xE0 && b(1) < 0xA0) || (c == 0xED && b(1) >= 0xA0))) return 0;  // overlong, surrogate
    if (n == 4 && ((c == 0xF0 && b(1) < 0x90) || (c == 0xF4 && b(1) >= 0x90))) return 0;  // overlong, too large
    return n;
}

// A JSON string: quotes, backslashes and control characters escaped, invalid UTF-8 as U+FFFD (so the
// file always parses again). Answers false when something had to be replaced.
bool AppendJsonString(std::string& out, std::string_view s) {
    bool clean = true;
    out += '"';
    while (!s.empty()) {
        const char c = s[0];
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            fmt::format_to(std::back_inserter(out), "\\u{:04x}", static_cast<unsigned>(c));
        } else if (const size_t n = Utf8Sequence(s); n > 0) {
            out.append(s.data(), n);
            s.remove_prefix(n);
            continue;
        } else {
            out += "\xEF\xBF\xBD";
            clean = false;
        }
        s.remove_prefix(1);
    }
    out += '"';
    return clean;
}

// Each entry is {"int": n}, {"float": x} or {"string": s}; written by hand into a buffer that keeps
// its capacity, so the per-frame save of a changed value allocates nothing.
void Serialize(PrefsState& state) {
    std::string& out = state.text;
    out.clear();
    bool clean = true;
    out += '{';
    const char* separator = "\n  ";
    for (const auto& [key, value] : state.entries) {
        out += separator;
        separator = ",\n  ";
        clean &= AppendJsonString(out, key);
        out += ": ";
        if (const int* i = std::get_if<int>(&value)) {
            fmt::format_to(std::back_inserter(out), "{{\"int\": {}}}", *i);
        } else if (const float* f = std::get_if<float>(&value)) {
            // Shortest text of the double that holds the float exactly: it reads back bit for bit.
            if (std::isfinite(*f)) {
                out += "{\"float\": ";
                const size_t start = out.size();
                fmt::format_to(std::back_inserter(out), "{}", static_cast<double>(*f));
                // Always a real number ("-0" would read back as the integer 0, losing the sign).
                if (out.find_first_of(".e", start) == std::string::npos) out += ".0";
                out += '}';
            } else
                fmt::format_to(std::back_inserter(out), "{{\"float\": \"{:#010x}\"}}", std::bit_cast<uint32_t>(*f));
        } else {
            out += "{\"string\": ";
            clean &= AppendJsonString(out, std::get<std::string>(value));
            out += '}';
        }
    }
    out += "\n}\n";
    if (!clean && !state.reportedBadUtf8) {
        Log::Error("PlayerPrefs: some keys or texts are not valid UTF-8; their invalid bytes are saved as U+FFFD");
        state.reportedBadUtf8 = true;
    }
}

bool WriteLocked(PrefsState& state, bool sync) {
    if (!state.writable) {
        Log::Error("PlayerPrefs: not saving, {} is damaged and could not be moved aside", state.file.string());
        return false;
    }
    std::string error;
    Serialize(state);
    if (!AtomicFile::Write(state.file, state.tempFile, state.text, sync, error)) {
        // One line per failure streak; the frame loop keeps retrying.
        if (!state.lastWriteFailed) Log::Error("PlayerPrefs: could not save, will retry: {}", error);
        state.lastWriteFailed = true;
        state.retryAt = Clock::now() + kRetryDelay;
        return false;
    }
    if (state.lastWriteFailed) Log::Info("PlayerPrefs: saved {} again", state.file.string());
    state.lastWriteFailed = false;
    state.dirty = false;
    if (sync) {
        state.unsynced = false;
    } else if (!state.unsynced) {
        state.unsynced = true;
        state.syncDue = Clock::now() + kSyncInterval;
    }
    return true;
}

std::filesystem::path FreeDamagedName(const std::filesystem::path& file) {
    const std::string base = file.string() + ".damaged-" + std::to_string(WallClock::UtcNowSeconds());
    std::filesystem::path candidate = base;
    std::error_code error;
    for (int n = 2; std::filesystem::exists(candidate, error); ++n) candidate = base + "-" + std::to_string(n);
    return candidate;
}

// Never deletes what the player had: the damaged file keeps its bytes under a new name.
void SetAside(PrefsState& state, std::string_view reason) {
    const std::filesystem::path aside = FreeDamagedName(state.file);
    std::error_code error;
    std::filesystem::rename(state.file, aside, error);
    if (error) {
        state.writable = false;
        Log::Error("PlayerPrefs: {} is damaged ({}) and could not be moved to {} ({}); starting on defaults "
                   "without saving",
                   state.file.string(), reason, aside.string(), error.message());
        return;
    }
    if (state.entries.empty()) {
        Log::Error("PlayerPrefs: {} is damaged ({}); moved it to {} and started on defaults", state.file.string(),
                   reason, aside.string());
        return;
    }
    Log::Error("PlayerPrefs: {} is damaged ({}); moved it to {} and kept its {} readable entries",
               state.file.string(), reason, aside.string(), state.entries.size());
    WriteLocked(state, true);
}

void LoadLocked(PrefsState& state) {
    state.loaded = true;
    state.dirty = false;
    state.writable = true;
    state.lastWriteFailed = false;
    state.entries.clear();
    state.file = Paths::DataDirectory() / kFileName;
    state.tempFile = AtomicFile::TempPathFor(state.file);

    std::error_code error;
    const auto status = std::filesystem::status(state.file, error);
    if (status.type() == std::filesystem::file_type::not_found) return;  // first start
    if (status.type() != std::filesystem::file_type::regular) return SetAside(state, "not a regular file");

    std::ifstream in(state.file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in) return SetAside(state, "unreadable");

    const nlohmann::json root = nlohmann::json::parse(text.str(), nullptr, false);
    if (root.is_discarded()) return SetAside(state, "not valid JSON");
    if (!root.is_object()) return SetAside(state, "not a JSON object");

    size_t bad = 0;
    for (const auto& [key, entry] : root.items()) {
        if (auto value = Decode(entry))
            state.entries.emplace(key, std::move(*value));
        else
            ++bad;
    }
    if (bad > 0) SetAside(state, fmt::format("entries of unknown shape: {}", bad));
}

PrefsState& Loaded() {
    PrefsState& state = State();
    if (!state.loaded) LoadLocked(state);
    return state;
}

bool Same(float stored, float value) { return std::bit_cast<uint32_t>(stored) == std::bit_cast<uint32_t>(value); }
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
        state.entries.emplace(std::string(key), Value(std::in_place_type<T>, T(value)));
    } else if (T* stored = std::get_if<T>(&it->second)) {
        if (Same(*stored, value)) return;
        *stored = value;
    } else {
        it->second.template emplace<T>(value);
    }
    state.dirty = true;
}

template <typename T, typename D>
T Get(std::string_view key, D&& defaultValue) {
    PrefsState& state = State();
    std::lock_guard lock(state.mutex);
    Loaded();
    auto it = state.entries.find(key);
    if (it != state.entries.end()) {
        if (const T* value = std::get_if<T>(&it->second)) return *value;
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
    const std::string* value = it != state.entries.end() ? std::get_if<std::string>(&it->second) : nullptr;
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
    state.entries.erase(it);
    state.dirty = true;
}

void PlayerPrefs::DeleteAll() {
    PrefsState& state = State();
    std::lock_guard lock(state.mutex);
    if (Loaded().entries.empty()) return;
    state.entries.clear();
    state.dirty = true;
}

bool PlayerPrefs::Save() {
    PrefsState& state = State();
    std::lock_guard lock(state.mutex);
    return WriteLocked(Loaded(), true);
}

void PlayerPrefs::FlushIfDirty() {
    PrefsState& state = State();
    std::lock_guard lock(state.mutex);
    if (state.dirty && (!state.lastWriteFailed || Clock::now() >= state.retryAt)) WriteLocked(state, false);
    if (state.unsynced && Clock::now() >= state.syncDue) {
        std::string error;
        if (AtomicFile::Sync(state.file, error))
            state.unsynced = false;
        else
            state.syncDue = Clock::now() + kRetryDelay;  // the next write or sync tries again
    }
}

bool PlayerPrefs::SyncToDisk() {
    PrefsState& state = State();
    std::lock_guard lock(state.mutex);
    if (!state.loaded || (!state.dirty && !state.unsynced)) return true;
    if (state.dirty) return WriteLocked(state, true);
    std::string error;
    if (!AtomicFile::Sync(state.file, error)) {
        Log::Error("PlayerPrefs: could not sync: {}", error);
        return false;
    }
    state.unsynced = false;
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
    state.unsynced = false;
    state.entries.clear();
}

}  // namespace Engine
