/*
 * Checks a thread that runs posted jobs one at a time, in posting order, each with an optional
 * delay. Jobs report back through atomics or under a mutex, and the test thread waits on a flag
 * before it reads the results. The other tests cover destruction, from outside and from within a
 * running job, where jobs still waiting must be dropped.
 */
#include "platform/sdk/CallbackThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

using Engine::CallbackThread;
using namespace std::chrono_literals;

namespace {

// Gives up after five seconds, so a job that never runs fails the test instead of hanging it.
// Callers must therefore check the flag afterwards.
void WaitFor(const std::atomic<bool>& flag) {
    const auto giveUp = std::chrono::steady_clock::now() + 5s;
    while (!flag && std::chrono::steady_clock::now() < giveUp) std::this_thread::sleep_for(1ms);
}

TEST(CallbackThreadTest, RunsJobsInOrderOnItsOwnThreadAfterTheirDelay) {
    CallbackThread thread;
    std::mutex mutex;
    std::vector<int> order;
    std::atomic<bool> offMain{true};
    std::atomic<bool> done{false};
    const auto main = std::this_thread::get_id();
    const auto posted = std::chrono::steady_clock::now();
    // Not atomic, yet readable after the wait: the job writes it before a later job sets done.
    std::chrono::steady_clock::duration firstRanAfter{};
    thread.Post([&] {
        firstRanAfter = std::chrono::steady_clock::now() - posted;
        std::lock_guard lock(mutex);
        order.push_back(1);
    }, 30ms);
    // These jobs have no delay, but they must stay behind the first one's 30 ms rather than
    // overtake it.
    for (int i = 2; i <= 4; ++i)
        thread.Post([&, i] {
            offMain = offMain && std::this_thread::get_id() != main;
            std::lock_guard lock(mutex);
            order.push_back(i);
        });
    thread.Post([&] { done = true; });
    WaitFor(done);
    ASSERT_TRUE(done);
    EXPECT_GE(firstRanAfter, 30ms);
    EXPECT_TRUE(offMain);
    std::lock_guard lock(mutex);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
}

TEST(CallbackThreadTest, DestroyingDropsWaitingJobsWithoutWaitingForThem) {
    auto ran = std::make_shared<std::atomic<bool>>(false);
    const auto started = std::chrono::steady_clock::now();
    {
        CallbackThread thread;
        // The flag is shared by value, so it outlives either side. The 10 s delay against the 5 s
        // limit below shows that the destructor doesn't wait for the job.
        thread.Post([ran] { *ran = true; }, 10s);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
    EXPECT_FALSE(*ran);
}

TEST(CallbackThreadTest, MayBeDestroyedFromOneOfItsJobs) {
    auto thread = std::make_unique<CallbackThread>();
    std::atomic<bool> go{false};
    std::atomic<bool> done{false};
    std::atomic<bool> ranAfter{false};
    thread->Post([&] {
        // Holds this job until the second one has been queued, so there is something to drop. The
        // job still uses its captures after the reset, so destroying the thread object must not
        // destroy the running job.
        WaitFor(go);
        thread.reset();  // the owner lets go from the thread itself, as a last shared owner would
        done = true;
    });
    thread->Post([&] { ranAfter = true; });
    go = true;
    WaitFor(done);
    EXPECT_TRUE(done);
    // Gives a job that wrongly survived a moment to run before the flag is checked.
    std::this_thread::sleep_for(5ms);
    EXPECT_FALSE(ranAfter);  // dropped with the thread
}

}  // namespace
