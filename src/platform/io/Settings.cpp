/*
 * Answers typed settings from a JSON object in memory, and secrets from the environment. The first
 * Get, or the first after Reload, runs LoadLocked, which reads and parses the file and drops
 * numbers out of range; later ones only look up the key. One mutex guards the shared
 * SettingsState.
 */
#include "platform/io/Settings.h"

#include "platform/io/Json.h"
#include "platform/io/Log.h"
#include "platform/io/Paths.h"
#include "platform/io/SettingRanges.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>
#include <set>

namespace Engine {
namespace {

struct SettingsState {
    std::mutex mutex;
    bool loaded = false;
    nlohmann::json values = nlohmann::json::object();
    // Holds names only, not the secrets' values; std::less<> lets a string_view be looked up
    // without building a string.
    std::set<std::string, std::less<>> secretNames;
};

SettingsState& State() {
    static SettingsState state;
    return state;
}

// A number outside its setting's range is dropped, so that every read of it answers the default.
void RefuseOutOfRange(nlohmann::json& values) {
    for (const SettingRange& range : SettingRanges::All()) {
        const auto it = values.find(range.key);
        // A value that isn't a number is left in place for Get to report as the wrong type.
        if (it == values.end() || !it->is_number()) continue;
        const double value = it->get<double>();
        // Both ends are included: an adFillRate of 1 stays, 1.5 is dropped.
        if (value >= range.min && value <= range.max) continue;
        Log::Error("Settings: \"{}\" is {}, outside {} to {}; using the default", range.key, it->dump(), range.min,
                   range.max);
        values.erase(it);
    }
}

// The caller must hold the mutex.
void LoadLocked(SettingsState& state) {
    // Set before reading, so a missing or broken file is tried and logged once, not on every Get.
    state.loaded = true;
    state.values = nlohmann::json::object();
    const auto file = Paths::AssetsDirectory() / "settings.json";
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Error("Settings: cannot read {}; using defaults", file.string());
        return;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto parsed = Json::Parse(text);
    if (!parsed || !parsed->is_object()) {
        Log::Error("Settings: {} is not a JSON object; using defaults", file.string());
        return;
    }
    state.values = std::move(*parsed);
    RefuseOutOfRange(state.values);
}

// T is the type asked for and D the default's own type, converted to T only when the default is
// needed.
template <typename T, typename D>
T Get(std::string_view key, D&& defaultValue, const char* typeName) {
    SettingsState& state = State();
    std::lock_guard lock(state.mutex);
    if (!state.loaded) LoadLocked(state);
    const auto it = state.values.find(key);
    if (it == state.values.end()) return T(std::forward<D>(defaultValue));
    if (!Json::Fits<T>(*it)) {
        Log::Error("Settings: \"{}\" is not {}; using the default", key, typeName);
        return T(std::forward<D>(defaultValue));
    }
    // The result is built while the lock is still held, so a reload can't replace the value during
    // the copy.
    return it->template get<T>();
}

}  // namespace

std::string Settings::GetString(std::string_view key, std::string_view defaultValue) {
    return Get<std::string>(key, defaultValue, "a string");
}

int Settings::GetInt(std::string_view key, int defaultValue) { return Get<int>(key, defaultValue, "an integer"); }

float Settings::GetFloat(std::string_view key, float defaultValue) {
    return Get<float>(key, defaultValue, "a number");
}

bool Settings::GetBool(std::string_view key, bool defaultValue) {
    return Get<bool>(key, defaultValue, "true or false");
}

std::optional<std::string> Settings::Secret(std::string_view envName) {
    {
        SettingsState& state = State();
        std::lock_guard lock(state.mutex);
        // Recorded before the environment is read, so a name counts as secret even when it is
        // unset.
        state.secretNames.emplace(envName);
    }
    // getenv needs a terminating zero, which a string_view doesn't promise, hence the temporary
    // string.
    const char* value = std::getenv(std::string(envName).c_str());
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
}

bool Settings::IsSecretName(std::string_view envName) {
    SettingsState& state = State();
    std::lock_guard lock(state.mutex);
    return state.secretNames.contains(envName);
}

// Only clears the flag; the old values stay until the next Get loads the file.
void Settings::Reload() {
    SettingsState& state = State();
    std::lock_guard lock(state.mutex);
    state.loaded = false;
}

}  // namespace Engine
