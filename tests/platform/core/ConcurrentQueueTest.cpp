/*
 * Checks the queue's order on a single thread, then with four producers and one consumer at once,
 * where each value tells which producer made it.
 */
#include "platform/core/ConcurrentQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using Engine::ConcurrentQueue;

TEST(ConcurrentQueueTest, FirstInFirstOut) {
    ConcurrentQueue<int> queue;
    int out = -1;
    EXPECT_FALSE(queue.TryDequeue(out));
    // A failed take leaves the output variable as it was.
    EXPECT_EQ(out, -1);
    for (int i = 0; i < 3; ++i) queue.Enqueue(i);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(queue.TryDequeue(out));
        EXPECT_EQ(out, i);
    }
    EXPECT_TRUE(queue.IsEmpty());
    queue.Enqueue(7);
    queue.Clear();
    EXPECT_FALSE(queue.TryDequeue(out));
}

TEST(ConcurrentQueueTest, ProducersAndAConsumerAtOnceLoseNothing) {
    ConcurrentQueue<int> queue;
    constexpr int kProducers = 4;
    constexpr int kEach = 2000;
    std::atomic<int> running{kProducers};
    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p)
        producers.emplace_back([&, p] {
            // Producer 2 adds 4000 to 5999, so dividing a value by 2000 gives its producer.
            for (int i = 0; i < kEach; ++i) queue.Enqueue(p * kEach + i);
            --running;
        });
    std::vector<int> last(kProducers, -1);
    int taken = 0;
    int value = 0;
    // The order of the two tests matters: a producer counts down after its last Enqueue, so an
    // empty queue seen after zero means nothing more will come.
    while (running > 0 || !queue.IsEmpty()) {
        if (!queue.TryDequeue(value)) continue;
        const int producer = value / kEach;
        EXPECT_GT(value, last[static_cast<size_t>(producer)]);  // each producer's order kept
        last[static_cast<size_t>(producer)] = value;
        ++taken;
    }
    for (auto& t : producers) t.join();
    EXPECT_EQ(taken, kProducers * kEach);
}
