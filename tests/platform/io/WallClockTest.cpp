#include "platform/io/WallClock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>

using namespace Engine;

TEST(WallClock, SetAdvanceAndSystem) {
    WallClock::Set(1700000000);
    WallClock::Advance(90);
    EXPECT_EQ(WallClock::UtcNowSeconds(), 1700000090);

    // Inside a second the whole seconds are truncated; the moment itself keeps its fraction.
    const WallClock::TimePoint moment{std::chrono::milliseconds(1700000000750)};
    WallClock::Set(moment);
    EXPECT_EQ(WallClock::UtcNowSeconds(), 1700000000);
    EXPECT_EQ(WallClock::UtcNow(), moment);
    WallClock::Advance(2);
    EXPECT_EQ(WallClock::UtcNow(), moment + std::chrono::seconds(2));

    WallClock::UseSystem();
    EXPECT_LE(std::abs(WallClock::UtcNowSeconds() - static_cast<int64_t>(std::time(nullptr))), 2);
    WallClock::Advance(3600);  // from the system time, then frozen
    EXPECT_LE(std::abs(WallClock::UtcNowSeconds() - 3600 - static_cast<int64_t>(std::time(nullptr))), 2);
    WallClock::UseSystem();
}
