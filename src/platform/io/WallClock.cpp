#include "platform/io/WallClock.h"

#include <chrono>
#include <mutex>

namespace Engine {
namespace {

std::mutex clockMutex;
bool frozen = false;
int64_t frozenSeconds = 0;

int64_t SystemSeconds() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

int64_t WallClock::UtcNowSeconds() {
    std::lock_guard lock(clockMutex);
    return frozen ? frozenSeconds : SystemSeconds();
}

void WallClock::Set(int64_t unixSeconds) {
    std::lock_guard lock(clockMutex);
    frozen = true;
    frozenSeconds = unixSeconds;
}

void WallClock::Advance(int64_t seconds) {
    std::lock_guard lock(clockMutex);
    frozenSeconds = (frozen ? frozenSeconds : SystemSeconds()) + seconds;
    frozen = true;
}

void WallClock::UseSystem() {
    std::lock_guard lock(clockMutex);
    frozen = false;
}

}  // namespace Engine
