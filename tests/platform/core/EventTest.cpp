#include "platform/core/Event.h"

#include "platform/core/World.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Engine;

namespace {

TEST(Event, CallsInOrderAndSurvivesChangesDuringACall) {
    Event<int> changed;
    std::vector<int> seen;
    std::vector<Subscription> added;
    Subscription second;
    const Subscription first = changed.Subscribe([&](int v) {
        seen.push_back(v);
        second.Reset();  // removed before its turn: not called
        added.push_back(changed.Subscribe([&](int w) { seen.push_back(100 + w); }));  // called from the next time on
    });
    second = changed.Subscribe([&](int v) { seen.push_back(-v); });
    changed.Invoke(1);
    EXPECT_EQ(seen, (std::vector<int>{1}));
    seen.clear();
    changed.Invoke(2);
    EXPECT_EQ(seen, (std::vector<int>{2, 102}));
    EXPECT_EQ(changed.Count(), 3u);
}

TEST(Event, AHandlerMayEndItsOwnSubscription) {
    Event<> once;
    int calls = 0;
    Subscription token;
    token = once.Subscribe([&] {
        ++calls;
        token.Reset();
    });
    once();
    once();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(once.Count(), 0u);
    EXPECT_FALSE(token.active());
}

// The token is the subscription: it moves, and the handler goes when the token that holds it goes.
TEST(Event, TheHandlerStaysExactlyAsLongAsItsToken) {
    Event<> tick;
    int calls = 0;
    Subscription kept;
    {
        Subscription first = tick.Subscribe([&] { ++calls; });
        kept = std::move(first);
        first.Reset();  // moved from: holds nothing, ends nothing
    }
    tick();
    EXPECT_EQ(calls, 1);
    kept = tick.Subscribe([&] { calls += 10; });  // replacing a token ends the one it held
    tick();
    EXPECT_EQ(calls, 11);
    EXPECT_EQ(tick.Count(), 1u);
    kept = {};
    tick();
    EXPECT_EQ(calls, 11);
    EXPECT_EQ(tick.Count(), 0u);
}

TEST(Event, ATokenOutlivingItsEventIsSafe) {
    Subscription token;
    {
        Event<int> gone;
        token = gone.Subscribe([](int) {});
        EXPECT_TRUE(token.active());
    }
    EXPECT_FALSE(token.active());
    token.Reset();

    // An event whose owner is ended by one of its own handlers finishes the call it is in.
    auto owner = std::make_unique<Event<>>();
    int later = 0;
    const Subscription ending = owner->Subscribe([&] { owner.reset(); });
    const Subscription next = owner->Subscribe([&] { ++later; });
    owner->Invoke();
    EXPECT_EQ(owner, nullptr);
    EXPECT_EQ(later, 1);
    EXPECT_FALSE(ending.active());
}

Event<>* g_announced = nullptr;

// Counts the announcements it hears and fails if one reaches it once it has been destroyed.
class Listener : public Component {
public:
    explicit Listener(bool holdsToken = false) : member(holdsToken) {}
    bool member;  // holds its token itself instead of giving it to Keep
    int heard = 0;

    void Awake() override {
        auto handler = [this] {
            EXPECT_FALSE(destroyed_) << "a destroyed subscriber was called";
            ++heard;
        };
        if (member) {
            token_ = g_announced->Subscribe(handler);
            EndOnDestroy(token_);
        } else {
            Keep(g_announced->Subscribe(handler));
        }
    }
    void OnDestroy() override { destroyed_ = true; }

private:
    Subscription token_;
    bool destroyed_ = false;
};

// Announces as it is destroyed: objects destroyed together are freed only after every one's hook ran.
class Announcer : public Component {
public:
    void OnDestroy() override { g_announced->Invoke(); }
};

TEST(Event, ADestroyedSubscriberIsNeverCalled) {
    for (const bool member : {false, true}) {
        SCOPED_TRACE(member ? "token held by the component" : "token kept for the component");
        World world;
        Event<> announced;
        g_announced = &announced;
        auto* listener = GameObject::Create("Listener")->AddComponent<Listener>(member);
        GameObject::Create("Announcer")->AddComponent<Announcer>();
        announced.Invoke();
        EXPECT_EQ(listener->heard, 1);
        EXPECT_EQ(announced.Count(), 1u);

        world.LoadScene([] {});  // both go; the listener's hook runs before the announcer's
        EXPECT_EQ(announced.Count(), 0u);
        announced.Invoke();  // after the memory went as well
        g_announced = nullptr;
    }
}

}  // namespace
