/*
 * Checks how ThreadDispatcher hands work over to the main thread: AddAction puts a function in a
 * queue from whichever thread calls it, and the next world.Step runs the queue. Each test creates
 * a World first, then the dispatcher inside it, and steps the world wherever queued actions should
 * run. The cases cover order, actions queued by other actions, a second dispatcher, leftovers from
 * a destroyed world, and allocations in idle frames.
 */
#include "consent/ThreadDispatcher.h"
#include "platform/core/World.h"
#include "platform/sdk/ConsentSdk.h"
#include "support/AllocationProbe.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using PellumiStudio::PellumiLibs::Utilities::ThreadDispatcher;
using namespace Engine;

namespace {

TEST(ThreadDispatcherTest, ActionsFromOtherThreadsRunInOrderOnTheMainThreadAtTheNextFrame) {
    World world;
    ThreadDispatcher* dispatcher = ThreadDispatcher::CreateOnStartup();
    ASSERT_EQ(ThreadDispatcher::s_instance(), dispatcher);
    EXPECT_EQ(dispatcher->gameObject()->name, "ThreadDispatcher");

    const auto mainThread = std::this_thread::get_id();
    std::vector<int> ran;  // touched on the main thread only, or the check below fails
    bool allOnMain = true;
    constexpr int kProducers = 4;
    // Has to stay below 1000, because the order check gets the producer back from value / 1000:
    // the eighth action of producer 2 is 2007, and 2007 / 1000 is 2.
    constexpr int kEach = 50;
    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p)
        producers.emplace_back([&, p] {
            for (int i = 0; i < kEach; ++i)
                ThreadDispatcher::AddAction([&, value = p * 1000 + i] {
                    allOnMain = allOnMain && std::this_thread::get_id() == mainThread;
                    ran.push_back(value);
                });
        });
    for (auto& t : producers) t.join();
    EXPECT_TRUE(ran.empty());  // nothing runs on the producers' threads

    world.Step(1.0f / 60);
    ASSERT_EQ(ran.size(), static_cast<size_t>(kProducers * kEach));
    EXPECT_TRUE(allOnMain);
    for (int p = 0; p < kProducers; ++p) {  // each producer's actions in the order it added them
        int last = -1;
        for (int value : ran)
            if (value / 1000 == p) {
                EXPECT_GT(value, last);
                last = value;
            }
    }
}

TEST(ThreadDispatcherTest, DrainsActionsAddedWhileDraining) {
    World world;
    ThreadDispatcher::CreateOnStartup();
    int depth = 0;
    // Captured by reference so that the function can queue itself again. The fifth call makes
    // depth 5 and queues nothing, and all five must run within the one step.
    std::function<void()> chain = [&] {
        if (++depth < 5) ThreadDispatcher::AddAction(chain);
    };
    ThreadDispatcher::AddAction(chain);
    world.Step(1.0f / 60);
    EXPECT_EQ(depth, 5);
}

TEST(ThreadDispatcherTest, DuplicateDestroysItsObjectAndTheFirstSurvivesSceneLoads) {
    World world;
    ThreadDispatcher* first = ThreadDispatcher::CreateOnStartup();
    EXPECT_EQ(ThreadDispatcher::CreateOnStartup(), first);
    Ref<GameObject> duplicate = GameObject::Create("Another")->AddComponent<ThreadDispatcher>()->gameObject();
    world.LoadScene([] {});
    world.Step(1.0f / 60);
    EXPECT_FALSE(duplicate);
    EXPECT_EQ(ThreadDispatcher::s_instance(), first);
    bool ran = false;
    ThreadDispatcher::AddAction([&] { ran = true; });
    world.Step(1.0f / 60);
    EXPECT_TRUE(ran);
}

TEST(ThreadDispatcherTest, ActionsLeftWhenARunEndsNeverReachTheNextRun) {
    // Lives outside the inner block, so an action left over from the first run would still have a
    // valid counter to raise.
    std::atomic<int> stale{0};
    {
        World run;
        ThreadDispatcher::CreateOnStartup();
        ThreadDispatcher::AddAction([&] { ++stale; });  // queued, but the run ends first
    }
    ThreadDispatcher::AddAction([&] { ++stale; });  // an SDK answering after its run ended
    World next;
    ThreadDispatcher::CreateOnStartup();
    bool fresh = false;
    ThreadDispatcher::AddAction([&] { fresh = true; });
    next.Step(1.0f / 60);
    EXPECT_EQ(stale, 0);
    EXPECT_TRUE(fresh);
}

TEST(ThreadDispatcherTest, QuietFramesAllocateNothing) {
    World world;
    ThreadDispatcher::CreateOnStartup();
    ConsentSdk::Current();  // the consent SDK's frame hook runs too
    // Three frames go by first, so that allocations made once at the start stay out of the count.
    for (int i = 0; i < 3; ++i) world.Step(1.0f / 60);
    const uint64_t before = AllocationProbe::Count();
    for (int i = 0; i < 60; ++i) world.Step(1.0f / 60);
    EXPECT_EQ(AllocationProbe::Count(), before);
}

}  // namespace
