#pragma once

#include "platform/core/Coroutine.h"

#include <cstdint>
#include <functional>
#include <utility>

namespace Engine {

using RoutineId = uint64_t;

// What a suspended routine waits for before the frame loop resumes it.
struct RoutineWait {
    enum class Kind { None, NextFrame, EndOfFrame, ScaledSeconds, RealSeconds, Until };
    Kind kind = Kind::None;
    double until = 0;            // game time or real time, for the two kinds of seconds
    int64_t afterFrame = 0;      // resume in a later frame than this one
    std::function<bool()> ready;  // for Until
};

// A multi-frame sequence written as a C++20 coroutine. A component starts it with StartCoroutine;
// inside, `co_await NextFrame()`, `EndOfFrame()`, `WaitForSeconds(s)`, `WaitForSecondsRealtime(s)` or
// `WaitUntil(predicate)`.
class Routine {
public:
    struct promise_type {
        RoutineWait wait;

        Routine get_return_object() { return Routine(co::coroutine_handle<promise_type>::from_promise(*this)); }
        co::suspend_always initial_suspend() noexcept { return {}; }
        co::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = co::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    Handle Release() { return std::exchange(handle_, {}); }

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

namespace detail {

struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { h.promise().wait = std::move(wait); }
    void await_resume() const noexcept {}
};

}  // namespace detail

detail::WaitAwaiter NextFrame();
detail::WaitAwaiter EndOfFrame();
detail::WaitAwaiter WaitForSeconds(float seconds);          // scaled game time; stands still in pause
detail::WaitAwaiter WaitForSecondsRealtime(float seconds);  // real time
detail::WaitAwaiter WaitUntil(std::function<bool()> ready);  // checked once per frame

}  // namespace Engine
