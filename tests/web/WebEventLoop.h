#pragma once

#include <chrono>
#include <functional>

namespace WebTests {

// The page's event loop, for tests in node: fetch and the test server answer only while the test
// hands control back to it (the test binary is built with Asyncify for that).
class WebEventLoop {
public:
    // Yields to the event loop for about `time`.
    static void Run(std::chrono::milliseconds time);
    // Yields until `done` holds, calling `each` (a frame, say) between turns; false after `limit`.
    static bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit,
                         const std::function<void()>& each = {});
};

}  // namespace WebTests
