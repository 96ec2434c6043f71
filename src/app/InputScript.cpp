#include "app/InputScript.h"

#include "app/KeyNames.h"
#include "platform/io/Log.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

namespace Desktop {
namespace {

std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

std::optional<float> Number(std::string_view word) {
    float value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// One line's events, or the reason it cannot be played.
struct LineResult {
    std::vector<ScriptEvent> events;
    std::string error;
};

LineResult ParseLine(const std::vector<std::string_view>& w, int lineNumber) {
    LineResult r;
    const auto time = Number(w[0]);
    if (!time || *time < 0) return {{}, fmt::format("'{}' is not a time in seconds", w[0])};
    if (w.size() < 2) return {{}, "an action is missing"};
    const std::string_view action = w[1];
    const auto argc = w.size() - 2;
    auto event = [&](ScriptEvent::Kind kind, float at) {
        ScriptEvent e;
        e.time = at;
        e.kind = kind;
        e.line = lineNumber;
        return e;
    };
    auto wantArgs = [&](size_t n, const char* usage) {
        if (argc != n) r.error = fmt::format("{} takes {}", action, usage);
        return argc == n;
    };

    if (action == "press" || action == "down" || action == "up" || action == "hold") {
        if (!wantArgs(action == "hold" ? 2 : 1, action == "hold" ? "a key and seconds" : "a key")) return r;
        const auto key = KeyNames::Parse(w[2]);
        if (!key) return {{}, fmt::format("unknown key '{}'", w[2])};
        std::optional<float> duration = 0.0f;
        if (action == "hold" && (!(duration = Number(w[3])) || *duration < 0))
            return {{}, fmt::format("'{}' is not a duration in seconds", w[3])};
        if (action != "up") {
            ScriptEvent down = event(ScriptEvent::Kind::KeyDown, *time);
            down.key = *key;
            r.events.push_back(down);
        }
        if (action != "down") {
            ScriptEvent up = event(ScriptEvent::Kind::KeyUp, *time + *duration);
            up.key = *key;
            up.nextFrame = action == "press";
            r.events.push_back(up);
        }
        return r;
    }
    if (action == "click") {
        if (!wantArgs(1, "the path of a UI object")) return r;
        ScriptEvent down = event(ScriptEvent::Kind::PointerDown, *time);
        down.target = std::string(w[2]);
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
    while (start <= text.size()) {
        const size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        const auto words = Words(line);
        if (words.empty()) continue;
        LineResult result = ParseLine(words, lineNumber);
        if (!result.error.empty()) {
            Engine::Log::Error("Input script {}:{}: {}; the line is skipped", sourceName, lineNumber, result.error);
            continue;
        }
        for (ScriptEvent& e : result.events) script.events_.push_back(std::move(e));
    }
    std::stable_sort(script.events_.begin(), script.events_.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.time < b.time; });
    return script;
}

std::optional<InputScript> InputScript::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Engine::Log::Error("Input script {} cannot be read", file.string());
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), file.string());
}

std::span<const ScriptEvent> InputScript::TakeDue(float clock) {
    const size_t first = next_;
    while (next_ < events_.size() && events_[next_].time <= clock) ++next_;
    return {events_.data() + first, next_ - first};
}

}  // namespace Desktop
