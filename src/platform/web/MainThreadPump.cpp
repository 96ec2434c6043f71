#include "platform/web/MainThreadPump.h"

#include <deque>

namespace Engine {
namespace {

struct Job {
    MainThreadPump::Token owner;
    std::chrono::steady_clock::time_point due;
    std::function<void()> run;
};

std::deque<Job>& Jobs() {
    static std::deque<Job> jobs;
    return jobs;
}

}  // namespace

void MainThreadPump::Post(Token owner, std::function<void()> job, std::chrono::milliseconds delay) {
    Jobs().push_back({owner, std::chrono::steady_clock::now() + delay, std::move(job)});
}

void MainThreadPump::Drop(Token owner) {
    std::erase_if(Jobs(), [owner](const Job& job) { return job.owner == owner; });
}

void MainThreadPump::Run() {
    std::deque<Job>& jobs = Jobs();
    const auto now = std::chrono::steady_clock::now();
    // One owner's jobs run in order, each no earlier than its time, as on its own thread.
    for (size_t count = jobs.size(); count > 0 && !jobs.empty() && jobs.front().due <= now; --count) {
        Job job = std::move(jobs.front());
        jobs.pop_front();
        job.run();
    }
}

}  // namespace Engine
