#pragma once

namespace Engine {

// Special values of Screen::sleepTimeout; other values are seconds.
struct SleepTimeout {
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;
};

}  // namespace Engine
