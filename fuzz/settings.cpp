// The settings file as found in the assets, damaged or hostile. Every numeric setting reads back
// inside its range or as the caller's default, exactly as the file says when it is in range; a value
// outside its range is one logged error naming the key; every log line is printable.
#include "FuzzSupport.h"

#include "platform/io/LogCapture.h"
#include "platform/io/Paths.h"
#include "platform/io/SettingRanges.h"
#include "platform/io/Settings.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The two defaults mark a setting that was not taken from the file. The range checks let them
// through as the one answer allowed outside the range. The float's .5 is exact in binary, so it
// can be compared with ==.
constexpr int kIntDefault = -424242;
constexpr float kFloatDefault = -4242.5f;

bool Printable(std::string_view text) {
    return std::ranges::none_of(text, [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

// Counts the lines holding both the key in quotes and the given word. The quotes keep a key from
// matching a longer one that starts with it: "speed" is not found in a line about "speedMax".
size_t LinesNaming(const Engine::LogCapture& log, std::string_view key, std::string_view what) {
    const std::string quoted = "\"" + std::string(key) + "\"";
    return static_cast<size_t>(std::ranges::count_if(log.Lines(), [&](const Engine::LogLine& line) {
        return line.message.find(quoted) != std::string::npos && line.message.find(what) != std::string::npos;
    }));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The folder is made and registered once per process; each input then overwrites settings.json
    // in it, and Reload replaces the settings of the input before.
    static const std::filesystem::path dir = [] {
        const std::filesystem::path assets = FuzzSupport::Scratch::Path() / "assets";
        FuzzSupport::Scratch::Clear(assets);
        Engine::Paths::SetAssetsDirectory(assets);
        return assets;
    }();
    const std::string_view text = FuzzSupport::AsText(data, size);
    FuzzSupport::Scratch::Write(dir / "settings.json", text);
    Engine::Settings::Reload();

    // The file's own values, read without the settings code, give the expected results below.
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    const bool object = !root.is_discarded() && root.is_object();
    // Starts after Reload, so only lines logged by the reads below are counted.
    Engine::LogCapture log;
    for (const Engine::SettingRange& range : Engine::SettingRanges::All()) {
        const int i = Engine::Settings::GetInt(range.key, kIntDefault);
        const float f = Engine::Settings::GetFloat(range.key, kFloatDefault);
        FUZZ_CHECK(i == kIntDefault || (i >= range.min && i <= range.max), "an integer setting is inside its range");
        FUZZ_CHECK(f == kFloatDefault || (std::isfinite(f) && f >= static_cast<float>(range.min) &&
                                          f <= static_cast<float>(range.max)),
                   "a number setting is inside its range");
        // This is the third read of the key before its errors are counted, and exactly one is
        // expected, so the error must come once for the key and not once for each read.
        FUZZ_CHECK(Engine::Settings::GetInt(range.key, kIntDefault) == i, "a setting reads the same twice");

        const auto it = object ? root.find(range.key) : root.end();
        // What follows is about numbers in the file; for a missing key or another type only the
        // range checks above apply.
        if (!object || it == root.end() || !it->is_number()) continue;
        const double value = it->get<double>();
        // Compared as a double, before any narrowing, so 1e300 counts as outside instead of
        // turning into something else in an int or a float.
        const bool inside = value >= range.min && value <= range.max;
        FUZZ_CHECK(inside || LinesNaming(log, range.key, "outside") == 1, "an out-of-range value is one error naming it");
        FUZZ_CHECK(!inside || LinesNaming(log, range.key, "outside") == 0, "an in-range value is no range error");
        // Beyond the largest float the conversion on the next line would have no defined result,
        // so such values are left out.
        if (inside && std::fabs(value) <= std::numeric_limits<float>::max())
            FUZZ_CHECK(f == static_cast<float>(value), "an in-range number reads as the file says");
        // With a range of 0 to 10 and 11 in the file, both reads must give their defaults; cutting
        // the value down to 10 would fail here.
        if (!inside) FUZZ_CHECK(i == kIntDefault && f == kFloatDefault, "an out-of-range value reads as the default");
    }
    // Reads each key both as a text and as a flag, whatever type the file gives it. The answers do
    // not matter, but any lines these reads log are checked below.
    for (const char* key : {"storeId", "termsUrl", "consentRequired"}) {
        (void)Engine::Settings::GetString(key, "dflt");
        (void)Engine::Settings::GetBool(key, false);
    }
    for (const Engine::LogLine& line : log.Lines()) FUZZ_CHECK(Printable(line.message), "log lines are printable");
    return 0;
}
