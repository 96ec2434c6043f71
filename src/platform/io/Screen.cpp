/*
 * Holds the screen's size and sleep timeout in process-wide atomics, so getters and setters can
 * run on different threads without a lock.
 */
#include "platform/io/Screen.h"

#include <atomic>

namespace Engine {
namespace {

// These values are reported until the setters are first called.
std::atomic<int> screenWidth{1080};
std::atomic<int> screenHeight{1920};
std::atomic<int> screenSleepTimeout{SleepTimeout::SystemSetting};

}  // namespace

int Screen::width() { return screenWidth.load(); }
int Screen::height() { return screenHeight.load(); }

void Screen::SetSize(int width, int height) {
    screenWidth.store(width);
    screenHeight.store(height);
}

int Screen::sleepTimeout() { return screenSleepTimeout.load(); }
void Screen::SetSleepTimeout(int timeout) { screenSleepTimeout.store(timeout); }

}  // namespace Engine
