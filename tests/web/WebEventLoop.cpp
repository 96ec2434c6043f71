/*
 * Waits by suspending the C++ stack with emscripten_sleep, which lets JavaScript callbacks run
 * before the test goes on.
 */
#include "web/WebEventLoop.h"

#include <emscripten.h>

namespace WebTests {

void WebEventLoop::Run(std::chrono::milliseconds time) { emscripten_sleep(static_cast<unsigned>(time.count())); }

bool WebEventLoop::RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit,
                            const std::function<void()>& each) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        // `done` is asked before the clock, so even a zero limit tests it once.
        if (std::chrono::steady_clock::now() > end) return false;
        if (each) each();
        emscripten_sleep(2);
    }
    return true;
}

}  // namespace WebTests
