/*
 * Builds the waits that `co_await` moves into a routine's promise, and turns an exception escaping
 * a routine into a logged error.
 */
#include "platform/core/Routine.h"

#include "platform/io/Log.h"

#include <exception>

namespace Engine {

void Routine::promise_type::unhandled_exception() {
    try {
        // Rethrown only to learn its type; since neither handler throws it on, the routine goes to
        // its final suspend.
        throw;
    } catch (const std::exception& e) {
        Log::Error("Routine stopped by an exception: {}", e.what());
    } catch (...) {
        Log::Error("Routine stopped by an unknown exception");
    }
}


// Seconds are stored relative here and made absolute by the runner when the routine suspends.
detail::WaitAwaiter NextFrame() { return {{RoutineWait::Kind::NextFrame, 0, 0, {}}}; }
detail::WaitAwaiter EndOfFrame() { return {{RoutineWait::Kind::EndOfFrame, 0, 0, {}}}; }
detail::WaitAwaiter WaitForSeconds(float seconds) { return {{RoutineWait::Kind::ScaledSeconds, seconds, 0, {}}}; }
detail::WaitAwaiter WaitForSecondsRealtime(float seconds) {
    return {{RoutineWait::Kind::RealSeconds, seconds, 0, {}}};
}
// `ready` ends up in the promise, so what it captures by reference must outlive the wait.
detail::WaitAwaiter WaitUntil(std::function<bool()> ready) {
    return {{RoutineWait::Kind::Until, 0, 0, std::move(ready)}};
}

}  // namespace Engine
