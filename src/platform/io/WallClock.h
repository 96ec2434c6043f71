#pragma once

#include <cstdint>

namespace Engine {

// UTC wall-clock time in whole seconds. Tests freeze and move it so timers that follow real time
// (the free gift) can be replayed exactly.
class WallClock {
public:
    static int64_t UtcNowSeconds();

    static void Set(int64_t unixSeconds);  // freezes the clock at that moment
    static void Advance(int64_t seconds);  // freezes it, moved on from the time it shows now
    static void UseSystem();
};

}  // namespace Engine
