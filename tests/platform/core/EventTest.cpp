#include "platform/core/Event.h"

#include <gtest/gtest.h>

#include <vector>

using Engine::Event;

TEST(Event, CallsInOrderAndSurvivesChangesDuringACall) {
    Event<int> changed;
    std::vector<int> seen;
    Event<int>::Id second = 0;
    changed.Subscribe([&](int v) {
        seen.push_back(v);
        changed.Unsubscribe(second);  // removed before its turn: not called
        changed.Subscribe([&](int w) { seen.push_back(100 + w); });  // called from the next time on
    });
    second = changed.Subscribe([&](int v) { seen.push_back(-v); });
    changed.Invoke(1);
    EXPECT_EQ(seen, (std::vector<int>{1}));
    seen.clear();
    changed.Invoke(2);
    EXPECT_EQ(seen, (std::vector<int>{2, 102}));
    EXPECT_EQ(changed.Count(), 3u);
}

TEST(Event, AHandlerMayUnsubscribeItself) {
    Event<> once;
    int calls = 0;
    Event<>::Id id = 0;
    id = once.Subscribe([&] {
        ++calls;
        once.Unsubscribe(id);
    });
    once();
    once();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(once.Count(), 0u);
}
