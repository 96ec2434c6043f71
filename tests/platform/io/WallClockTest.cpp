#include "platform/io/WallClock.h"

#include <gtest/gtest.h>

#include <ctime>

using namespace Engine;

TEST(WallClock, SetAdvanceAndSystem) {
    WallClock::Set(1700000000);
    WallClock::Advance(90);
    EXPECT_EQ(WallClock::UtcNowSeconds(), 1700000090);

    WallClock::UseSystem();
    EXPECT_LE(std::abs(WallClock::UtcNowSeconds() - static_cast<int64_t>(std::time(nullptr))), 2);
    WallClock::Advance(3600);  // from the system time, then frozen
    EXPECT_LE(std::abs(WallClock::UtcNowSeconds() - 3600 - static_cast<int64_t>(std::time(nullptr))), 2);
    WallClock::UseSystem();
}
