/*
 * Answers with the system time until Set or Advance stores a moment, which is then returned
 * unchanged until UseSystem. One mutex guards the flag and the moment together.
 */
#include "platform/io/WallClock.h"

#include <mutex>

namespace Engine {
namespace {

std::mutex clockMutex;
bool frozen = false;
WallClock::TimePoint frozenAt;

// The caller holds clockMutex, which is not recursive: Advance would deadlock if it called UtcNow.
WallClock::TimePoint NowLocked() { return frozen ? frozenAt : std::chrono::system_clock::now(); }

}  // namespace

WallClock::TimePoint WallClock::UtcNow() {
    std::lock_guard lock(clockMutex);
    return NowLocked();
}

int64_t WallClock::UtcNowSeconds() {
    using namespace std::chrono;
    // floor keeps moments before 1970 consistent: -0.5 s gives -1, not 0.
    return floor<seconds>(UtcNow().time_since_epoch()).count();
}

void WallClock::Set(int64_t unixSeconds) { Set(TimePoint{std::chrono::seconds(unixSeconds)}); }

void WallClock::Set(TimePoint moment) {
    std::lock_guard lock(clockMutex);
    frozen = true;
    frozenAt = moment;
}

void WallClock::Advance(int64_t seconds) {
    std::lock_guard lock(clockMutex);
    frozenAt = NowLocked() + std::chrono::seconds(seconds);
    frozen = true;
}

void WallClock::UseSystem() {
    std::lock_guard lock(clockMutex);
    frozen = false;
}

}  // namespace Engine
