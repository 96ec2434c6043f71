/*
 * Runs posted jobs on one worker thread, which shares a mutex-guarded State with Post and the
 * destructor. Post appends a job and wakes the worker; the worker waits for the front job's due
 * time and runs it with the lock released, so a job may itself call Post. Destruction sets
 * stopping, empties the queue and wakes the worker out of its loop.
 */
#include "platform/sdk/CallbackThread.h"

#include <condition_variable>
#include <deque>
#include <mutex>

namespace Engine {

struct CallbackThread::State {
    struct Job {
        std::chrono::steady_clock::time_point due;
        std::function<void()> run;
    };

    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Job> jobs;
    bool stopping = false;

    void Run() {
        std::unique_lock lock(mutex);
        while (true) {
            wake.wait(lock, [this] { return stopping || !jobs.empty(); });
            if (stopping) return;
            const auto due = jobs.front().due;
            // Just the front job's time counts: a job with no delay behind one of 500 ms waits for
            // it too. A new post wakes this wait, but the predicate resumes it unless stopping is
            // set.
            if (wake.wait_until(lock, due, [this] { return stopping; })) return;
            std::function<void()> job = std::move(jobs.front().run);
            jobs.pop_front();
            lock.unlock();
            job();
            job = nullptr;  // its captures go before the lock is taken again
            lock.lock();
        }
    }
};

CallbackThread::CallbackThread() : state_(std::make_shared<State>()) {
    thread_ = std::thread([state = state_] { state->Run(); });
}

CallbackThread::~CallbackThread() {
    // Declared outside the locked block so that the dropped jobs' captures are destroyed after the
    // mutex is released.
    std::deque<State::Job> dropped;
    {
        std::lock_guard lock(state_->mutex);
        state_->stopping = true;
        dropped.swap(state_->jobs);
    }
    state_->wake.notify_all();
    // A thread cannot join itself, so destruction from inside a job has to detach.
    if (IsCurrentThread())
        thread_.detach();  // the job running now is the last thing the thread does
    else
        thread_.join();
}

void CallbackThread::Post(std::function<void()> job, std::chrono::milliseconds delay) {
    {
        std::lock_guard lock(state_->mutex);
        if (state_->stopping) return;
        state_->jobs.push_back({std::chrono::steady_clock::now() + delay, std::move(job)});
    }
    state_->wake.notify_all();
}

}  // namespace Engine
