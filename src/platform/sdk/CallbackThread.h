#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace Engine {

// A thread of its own that runs posted jobs one at a time, in the order they were posted, each no
// earlier than its delay after posting. Destroying it drops the jobs not yet run; it may be
// destroyed from one of its own jobs.
class CallbackThread {
public:
    CallbackThread();
    ~CallbackThread();
    CallbackThread(const CallbackThread&) = delete;
    CallbackThread& operator=(const CallbackThread&) = delete;

    void Post(std::function<void()> job, std::chrono::milliseconds delay = std::chrono::milliseconds{0});
    bool IsCurrentThread() const { return std::this_thread::get_id() == thread_.get_id(); }

private:
    struct State;

    std::shared_ptr<State> state_;  // shared with the thread, so a detached thread never outlives it
    std::thread thread_;
};

}  // namespace Engine
