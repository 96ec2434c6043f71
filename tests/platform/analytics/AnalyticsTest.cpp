/*
 * Runs the dependency check through one world step, then reads the events file to see what was
 * written. An event logged before the check completes must reach the file along with a later one,
 * in the order they were logged.
 */
#include "platform/analytics/Analytics.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/core/World.h"
#include "platform/io/Paths.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../io/TempDir.h"

using namespace Engine;

namespace {

// Expects one JSON object per line. A line that does not parse or has no "event" throws and so
// fails the test, while a file that cannot be opened gives an empty list.
std::vector<std::string> LoggedEvents() {
    std::vector<std::string> names;
    std::ifstream in(AnalyticsService::EventsFile());
    for (std::string line; std::getline(in, line);) names.push_back(nlohmann::json::parse(line).at("event"));
    return names;
}

}  // namespace

TEST(Analytics, TheCheckCompletesOnALaterFrameAndEventsAreKeptUntilCollectionIsOn) {
    EngineTests::TempDir dir;
    Paths::SetDataDirectory(dir.Path());
    World world;
    // Starts as a value other than the expected one, so the comparison below proves that the
    // callback set it.
    DependencyStatus seen = DependencyStatus::UnavailableMissing;
    bool done = false;
    Analytics::CheckAndFixDependenciesAsync([&](DependencyStatus s) {
        done = true;
        seen = s;
        Analytics::SetAnalyticsCollectionEnabled(true);
    });
    Analytics::LogEvent("game_over1");  // before the check completed: kept, not lost
    EXPECT_FALSE(done);
    EXPECT_FALSE(Analytics::DefaultInstance());
    world.Step(1.0f / 60);
    EXPECT_TRUE(done);
    EXPECT_EQ(seen, DependencyStatus::Available);
    EXPECT_TRUE(Analytics::DefaultInstance());
    Analytics::LogEvent("game_over1BuyGems");
    EXPECT_EQ(LoggedEvents(), (std::vector<std::string>{"game_over1", "game_over1BuyGems"}));
    Paths::SetDataDirectory({});
}
