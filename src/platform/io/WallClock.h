#pragma once

#include <chrono>
#include <cstdint>

namespace Engine {

// UTC wall-clock time. Tests freeze and move it so timers that follow real time (the free gift, the
// notifications) can be replayed exactly.
class WallClock {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    static TimePoint UtcNow();           // to the system clock's own precision
    static int64_t UtcNowSeconds();      // whole seconds since 1970, truncated

    static void Set(int64_t unixSeconds);  // freezes the clock at that moment
    static void Set(TimePoint moment);
    static void Advance(int64_t seconds);  // freezes it, moved on from the time it shows now
    static void UseSystem();
};

}  // namespace Engine
