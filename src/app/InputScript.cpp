/*
 * Turns script text into a time-sorted list of events and hands them out in step with a clock.
 * Load reads the file within type and size limits, Parse cuts the text into lines and words, and
 * ParseLine makes events or an error of each line that has words; an error costs only its own
 * line. TakeDue then moves one cursor forward, so no event is given twice and a clock that goes
 * back yields nothing.
 */
#include "app/InputScript.h"

#include "app/KeyNames.h"
#include "platform/io/Log.h"
#include "platform/io/LogText.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace Desktop {
namespace {

// Carriage returns count as separators, so files with CRLF line ends read the same. The words are
// views into the line's text and are valid only as long as that text is.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        // Trailing separators leave `i` at the end with nothing after them, which must not become
        // an empty word.
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

std::optional<float> Number(std::string_view word) {
    float value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The whole word has to be the number: '1.5s' stops early and is refused. from_chars also
    // reads 'inf' and 'nan', which would break the range checks and the sorting by time, so only
    // finite values pass.
    if (error != std::errc() || end != word.data() + word.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// What the log quotes of a script: its lines and names come from a file anyone may have written.
constexpr size_t kQuotedBytes = 200;

// Owns one descriptor, so that every early return of the reader closes it. It is not copyable, as
// two owners would close the same descriptor twice.
class ReadOnlyFile {
public:
    // Never waits: a FIFO without a writer opens at once, and is then refused as no regular file.
    explicit ReadOnlyFile(const std::filesystem::path& file) : fd_(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {}
    ~ReadOnlyFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    int fd() const { return fd_; }

private:
    int fd_;
};

// The file's text, or why it is not read: only a regular file within the size limit is.
std::optional<std::string> ReadScriptFile(const std::filesystem::path& file, std::string& reason) {
    const ReadOnlyFile in(file);
    struct stat info {};
    // The status is asked of the open descriptor, not of the path, so the checks hold for the very
    // file that is read below. errno belongs to whichever of the two calls failed.
    if (in.fd() < 0 || ::fstat(in.fd(), &info) != 0) {
        reason = std::strerror(errno);
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode)) {
        reason = S_ISDIR(info.st_mode) ? "a directory, not a file" : "not a regular file (a device, pipe or socket)";
        return std::nullopt;
    }
    const auto tooLarge = [&](std::uintmax_t bytes) {
        reason = fmt::format("{} bytes, over the limit of {}", bytes, InputScript::kMaxFileBytes);
    };
    if (static_cast<std::uintmax_t>(info.st_size) > InputScript::kMaxFileBytes) {
        tooLarge(static_cast<std::uintmax_t>(info.st_size));
        return std::nullopt;
    }
    // One byte more than the limit tells a file that grew since.
    std::string text(InputScript::kMaxFileBytes + 1, '\0');
    size_t size = 0;
    // A read may deliver less than was asked, so it repeats until the end of the file or a full
    // buffer; a call interrupted by a signal is tried again.
    while (size < text.size()) {
        const ssize_t n = ::read(in.fd(), text.data() + size, text.size() - size);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            reason = std::strerror(errno);
            return std::nullopt;
        }
        if (n == 0) break;
        size += static_cast<size_t>(n);
    }
    // A full buffer is 1048577 bytes, one over the limit of 1048576. The reason then names the
    // bytes read, which may be fewer than the file holds.
    if (size > InputScript::kMaxFileBytes) {
        tooLarge(size);
        return std::nullopt;
    }
    text.resize(size);
    return text;
}

// One line's events, or the reason it cannot be played.
struct LineResult {
    std::vector<ScriptEvent> events;
    std::string error;
};

// Needs at least one word, which Parse ensures by passing over blank lines. The words are time,
// action, arguments, so the first argument is w[2]; it is read only after the count has been
// checked. A line with an error gives no events.
LineResult ParseLine(const std::vector<std::string_view>& w, int lineNumber) {
    LineResult r;
    const auto time = Number(w[0]);
    if (!time || *time < 0) return {{}, fmt::format("'{}' is not a time in seconds", w[0])};
    if (w.size() < 2) return {{}, "an action is missing"};
    const std::string_view action = w[1];
    // Cannot wrap below zero, as two words are certain here. '3.0 hold D 1.5' has four words, so
    // two arguments.
    const auto argc = w.size() - 2;
    auto event = [&](ScriptEvent::Kind kind, float at) {
        ScriptEvent e;
        e.time = at;
        e.kind = kind;
        e.line = lineNumber;
        return e;
    };
    // On a wrong count this also fills in the error, so the caller only has to return `r`.
    auto wantArgs = [&](size_t n, const char* usage) {
        if (argc != n) r.error = fmt::format("{} takes {}", action, usage);
        return argc == n;
    };

    if (action == "press" || action == "down" || action == "up" || action == "hold") {
        if (!wantArgs(action == "hold" ? 2 : 1, action == "hold" ? "a key and seconds" : "a key")) return r;
        const auto key = KeyNames::Parse(w[2]);
        if (!key) return {{}, fmt::format("unknown key '{}'", w[2])};
        // Stays zero for all but 'hold', so a press is released at its own time and a plain 'up'
        // happens at the time written.
        std::optional<float> duration = 0.0f;
        // The assignment inside the condition reads w[3] only for 'hold'; the other actions have
        // no such word.
        if (action == "hold" && (!(duration = Number(w[3])) || *duration < 0))
            return {{}, fmt::format("'{}' is not a duration in seconds", w[3])};
        // 'down' gives only the first event, 'up' only the second, 'press' and 'hold' both: '3.0
        // hold D 1.5' is a key down at 3.0 and a key up at 4.5.
        if (action != "up") {
            ScriptEvent down = event(ScriptEvent::Kind::KeyDown, *time);
            down.key = *key;
            r.events.push_back(down);
        }
        if (action != "down") {
            ScriptEvent up = event(ScriptEvent::Kind::KeyUp, *time + *duration);
            up.key = *key;
            // A press has both events at one time; the flag keeps them in separate frames. A hold
            // relies on its duration instead.
            up.nextFrame = action == "press";
            r.events.push_back(up);
        }
        return r;
    }
    if (action == "click") {
        if (!wantArgs(1, "the path of a UI object")) return r;
        // No object's name has control characters; the path would reach the log when nothing matches.
        if (std::ranges::any_of(w[2], [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }))
            return {{}, fmt::format("'{}' is not the path of a UI object", w[2])};
        ScriptEvent down = event(ScriptEvent::Kind::PointerDown, *time);
        down.target = std::string(w[2]);
        // The copy takes over target, time and line, so the release goes to the object that was
        // pressed.
        ScriptEvent up = down;
        up.kind = ScriptEvent::Kind::PointerUp;
        up.nextFrame = true;
        r.events = {down, up};
        return r;
    }
    if (action == "tap" || action == "touch") {
        if (!wantArgs(action == "touch" ? 3 : 2, action == "touch" ? "x y and seconds" : "x and y")) return r;
        const auto x = Number(w[2]), y = Number(w[3]);
        if (!x || !y || *x < 0 || *x > 1 || *y < 0 || *y > 1)
            return {{}, fmt::format("'{} {}' is not a point in fractions of the window (0 to 1)", w[2], w[3])};
        std::optional<float> duration = 0.0f;
        if (action == "touch" && (!(duration = Number(w[4])) || *duration < 0))
            return {{}, fmt::format("'{}' is not a duration in seconds", w[4])};
        ScriptEvent down = event(ScriptEvent::Kind::PointerDown, *time);
        down.point = {*x, *y};
        // The release copies the point of the press. '6.0 touch 0.75 0.8 2' goes down at 6.0 and
        // up at 8.0 in the same place.
        ScriptEvent up = down;
        up.kind = ScriptEvent::Kind::PointerUp;
        up.time = *time + *duration;
        up.nextFrame = action == "tap";
        r.events = {down, up};
        return r;
    }
    if (action == "stick") {
        if (!wantArgs(1, "a value from -1 to 1")) return r;
        const auto x = Number(w[2]);
        if (!x || *x < -1 || *x > 1) return {{}, fmt::format("'{}' is not a stick value from -1 to 1", w[2])};
        // Unlike a press or a tap, a stick line gives no second event that would undo it.
        ScriptEvent e = event(ScriptEvent::Kind::Stick, *time);
        e.value = *x;
        r.events.push_back(e);
        return r;
    }
    if (action == "quit") {
        if (wantArgs(0, "no arguments")) r.events.push_back(event(ScriptEvent::Kind::Quit, *time));
        return r;
    }
    return {{}, fmt::format("unknown action '{}'", action)};
}

}  // namespace

InputScript InputScript::Parse(std::string_view text, std::string_view sourceName) {
    InputScript script;
    int lineNumber = 0;
    size_t start = 0;
    // `start` may equal the size: an empty text, or one that ends in a newline, has one last blank
    // line, which is passed over. After the last line `start` is size + 1 and the loop ends.
    while (start <= text.size()) {
        const size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        // Cut before the words are split, so a '#' ends the line even in the middle of a key name
        // or path.
        if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        const auto words = Words(line);
        if (words.empty()) continue;
        LineResult result = ParseLine(words, lineNumber);
        if (!result.error.empty()) {
            Engine::Log::Error("Input script {}:{}: {}; the line is skipped", Engine::LogText::Printable(sourceName, kQuotedBytes),
                               lineNumber, Engine::LogText::Printable(result.error, kQuotedBytes));
            continue;
        }
        for (ScriptEvent& e : result.events) script.events_.push_back(std::move(e));
    }
    // A line can reach past the next ones: a hold at 3.0 for 1.5 s ends after a click at 4.0. The
    // sort must be stable, or a release could come before the press of the same time.
    std::stable_sort(script.events_.begin(), script.events_.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.time < b.time; });
    return script;
}

// Only a failed read gives no script. A file with nothing but bad lines, or an empty one, gives a
// script that is finished from the start.
std::optional<InputScript> InputScript::Load(const std::filesystem::path& file) {
    std::string reason;
    const std::optional<std::string> text = ReadScriptFile(file, reason);
    if (!text) {
        Engine::Log::Error("Input script {} cannot be read: {}", Engine::LogText::Printable(file.string(), kQuotedBytes),
                           reason);
        return std::nullopt;
    }
    return Parse(*text, file.string());
}

// The result is a view into this script's list, not a copy, and is empty when nothing is due. With
// events at 0.5, 0.5 and 2.5, a clock of 1.0 gives the first two, 1.2 gives none and 2.5 the last.
std::span<const ScriptEvent> InputScript::TakeDue(float clock) {
    const size_t first = next_;
    while (next_ < events_.size() && events_[next_].time <= clock) ++next_;
    return {events_.data() + first, next_ - first};
}

}  // namespace Desktop
