/*
 * Checks how settings.json answers typed lookups, what happens when the file is broken or a number
 * is out of range, and where secrets come from. Most tests write their own file to a temporary
 * folder, reload, then read values back while counting logged errors. Two tests read the shipped
 * file instead, so they rely on the default assets directory being in force. Settings are shared
 * by the whole process, which is why teardown resets the directory and reloads.
 */
#include "platform/io/Settings.h"

#include "platform/io/LogCapture.h"
#include "platform/io/Paths.h"
#include "platform/io/ScopedEnv.h"
#include "platform/io/SettingRanges.h"
#include "platform/io/TempDir.h"
#include "platform/sdk/LocalAdNetwork.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fmt/format.h>

#include <fstream>

using namespace Engine;
using EngineTests::ScopedEnv;
using EngineTests::TempDir;

namespace {

class SettingsTest : public ::testing::Test {
protected:
    // The file and directory must be in place before the reload. Tests open their LogCapture after
    // this call and still expect the load's errors, so the file has to be read at the first
    // lookup, not during Reload.
    void Use(const std::string& contents) {
        assets.Write("settings.json", contents);
        Paths::SetAssetsDirectory(assets.Path());
        Settings::Reload();
    }
    void TearDown() override {
        Paths::SetAssetsDirectory({});
        Settings::Reload();
    }

    TempDir assets;
};

}  // namespace

TEST_F(SettingsTest, TypedValuesAndDefaults) {
    Use(R"({"host": "https://example.test", "runs": 3, "delay": 1.5, "ads": true, "huge": 1e300})");
    LogCapture log;
    EXPECT_EQ(Settings::GetString("host"), "https://example.test");
    EXPECT_EQ(Settings::GetInt("runs"), 3);
    EXPECT_EQ(Settings::GetFloat("delay"), 1.5f);
    EXPECT_EQ(Settings::GetFloat("runs"), 3.0f);  // a whole number is a fine float
    EXPECT_TRUE(Settings::GetBool("ads"));
    EXPECT_EQ(Settings::GetString("absent", "dflt"), "dflt");
    EXPECT_EQ(log.Count(LogLevel::Error), 0);

    // Wrong types answer the default, with an error naming the key.
    EXPECT_EQ(Settings::GetInt("delay", 9), 9);
    EXPECT_EQ(Settings::GetInt("host", 9), 9);
    EXPECT_EQ(Settings::GetString("runs", "dflt"), "dflt");
    EXPECT_FALSE(Settings::GetBool("runs", false));
    // 1e300 fits a double but is beyond the largest float, about 3.4e38, so the default comes back
    // instead of infinity.
    EXPECT_EQ(Settings::GetFloat("huge", 2.0f), 2.0f);
    // One error for each of the five lookups since the zero count above.
    EXPECT_EQ(log.Count(LogLevel::Error), 5);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"delay\""));
}

TEST_F(SettingsTest, MissingOrBrokenFileLogsAndAnswersDefaults) {
    // An empty file, an object cut off halfway, and valid JSON whose root is an array, not an
    // object.
    for (const char* contents : {"", "{\"storeId\": ", "[\"storeId\"]"}) {
        SCOPED_TRACE(contents);
        Use(contents);
        LogCapture log;
        EXPECT_EQ(Settings::GetString("storeId", "dflt"), "dflt");
        EXPECT_TRUE(log.Contains(LogLevel::Error, "Settings"));
    }
    // Here the folder itself does not exist, so the failure is in opening the file, not in parsing
    // it.
    Paths::SetAssetsDirectory(assets.Path() / "nowhere");
    Settings::Reload();
    LogCapture log;
    EXPECT_EQ(Settings::GetInt("runs", 4), 4);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot read"));
}

TEST_F(SettingsTest, ShippedFileIsAFlatObjectWithTheStoreId) {
    Settings::Reload();
    LogCapture log;
    EXPECT_EQ(Settings::GetString("storeId"), "com.quillfen.vorlane");
    EXPECT_EQ(log.Count(LogLevel::Error), 0);

    std::ifstream in(Paths::AssetsDirectory() / "settings.json");
    // With exceptions off, bad JSON yields a discarded value, which is not an object, so the
    // assertion below reports it.
    const auto json = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(json.is_object());
    // is_primitive also accepts null, hence the second condition.
    for (const auto& [key, value] : json.items()) EXPECT_TRUE(value.is_primitive() && !value.is_null()) << key;
}

// A damaged or hostile settings file: a number outside its setting's range is an error naming the key,
// and the game goes on with the default, as the local ad network's options show.
TEST_F(SettingsTest, NumbersOutsideTheirRangeAreLoggedAndTheDefaultIsUsed) {
    const LocalAdNetwork::Options defaults;
    const struct {
        const char* key;
        const char* value;
    } cases[] = {
        {"adVideoSeconds", "1e30"},      {"adVideoSeconds", "-5"},     {"adVideoSeconds", "1e300"},
        {"adFillRate", "1.5"},           {"adFillRate", "-0.1"},       {"adLoadDelaySeconds", "-1"},
        {"adLoadDelaySeconds", "1e9"},   {"geolocationTimeoutMs", "0"}, {"geolocationTimeoutMs", "-2500"},
        {"geolocationTimeoutMs", "86400000"}, {"secureStorePassword", "1e10"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.value);
        // Doubled braces are literal ones to fmt, so the first case writes {"adVideoSeconds":
        // 1e30}, with the value unquoted to stay a number.
        Use(fmt::format(R"({{"{}": {}}})", c.key, c.value));
        LogCapture log;
        const LocalAdNetwork::Options options = LocalAdNetwork::Options::FromSettings();
        EXPECT_EQ(options.videoSeconds, defaults.videoSeconds);
        EXPECT_EQ(options.fillRate, defaults.fillRate);
        EXPECT_EQ(options.loadDelaySeconds, defaults.loadDelaySeconds);
        EXPECT_EQ(Settings::GetInt("geolocationTimeoutMs", 2500), 2500);
        EXPECT_EQ(Settings::GetInt("secureStorePassword", 7), 7);
        // Several lookups have run by now, yet the count stays at one: the bad number is reported
        // once, and keys absent from the file fall back silently.
        ASSERT_EQ(log.Count(LogLevel::Error), 1) << "one error, when the file is read";
        EXPECT_TRUE(log.Contains(LogLevel::Error, fmt::format("\"{}\" is ", c.key)));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "using the default"));
    }

    // Close neighbours of rejected values: a fill rate of 0 passes where -0.1 failed, and a
    // timeout of 1 passes where 0 failed.
    Use(R"({"adVideoSeconds": 120, "adFillRate": 0, "adLoadDelaySeconds": 0.25, "geolocationTimeoutMs": 1})");
    LogCapture log;
    const LocalAdNetwork::Options edges = LocalAdNetwork::Options::FromSettings();
    EXPECT_EQ(edges.videoSeconds, 120);
    EXPECT_EQ(edges.fillRate, 0);
    EXPECT_EQ(edges.loadDelaySeconds, 0.25f);
    EXPECT_EQ(Settings::GetInt("geolocationTimeoutMs", 2500), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << "the ends of a range are in it";
}

TEST_F(SettingsTest, EveryShippedNumberHasARangeAndIsInside) {
    std::ifstream in(Paths::AssetsDirectory() / "settings.json");
    const auto json = nlohmann::json::parse(in, nullptr, false);
    for (const auto& [key, value] : json.items()) {
        if (!value.is_number()) continue;
        const SettingRange* range = SettingRanges::Find(key);
        // Must be an ASSERT, since the next lines dereference the range.
        ASSERT_NE(range, nullptr) << key << " has no range";
        EXPECT_GE(value.get<double>(), range->min) << key;
        EXPECT_LE(value.get<double>(), range->max) << key;
    }
}

TEST_F(SettingsTest, SecretsComeFromTheEnvironmentOnly) {
    // The file holds the same key, so a fallback to it would show up as "from-file".
    Use(R"({"VORLANE_TEST_SECRET": "from-file"})");
    LogCapture log;
    {
        ScopedEnv secret("VORLANE_TEST_SECRET", "s3cr3t-value");
        EXPECT_EQ(Settings::Secret("VORLANE_TEST_SECRET"), std::optional<std::string>("s3cr3t-value"));
    }
    {
        // A variable set to an empty string counts as no secret at all.
        ScopedEnv secret("VORLANE_TEST_SECRET", "");
        EXPECT_EQ(Settings::Secret("VORLANE_TEST_SECRET"), std::nullopt);
    }
    ScopedEnv secret("VORLANE_TEST_SECRET", std::nullopt);
    EXPECT_EQ(Settings::Secret("VORLANE_TEST_SECRET"), std::nullopt);
    // The capture spans the successful lookup too, and matching just the start of the value also
    // catches a message that quotes part of it.
    EXPECT_FALSE(log.Contains("s3cr3t"));
}
