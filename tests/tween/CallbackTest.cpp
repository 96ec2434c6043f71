/*
 * Checks a callback that holds a list of targets: when it counts as empty, the order its targets
 * run in, and that copies are separate. The last two tests replace or free the callback from
 * inside its own call, where the call under way must still run all the targets it began with.
 */
#include "tween/Callback.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

using Quillfen::SimpleTween::Callback;

TEST(Callback, EmptyUnlessItHasATarget) {
    EXPECT_FALSE(Callback());
    EXPECT_FALSE(Callback(nullptr));
    EXPECT_FALSE(Callback(std::function<void()>()));
    void (*none)() = nullptr;
    EXPECT_FALSE(Callback(none));
    EXPECT_TRUE(Callback([] {}));
    Callback().operator()();  // calling an empty callback does nothing
}

TEST(Callback, CallsEveryTargetInTheOrderAdded) {
    std::string calls;
    Callback tail = [&] { calls += 'c'; };
    tail += [&] { calls += 'd'; };
    Callback cb = [&] { calls += 'a'; };
    cb += [&] { calls += 'b'; };
    // Appends both of tail's targets, c then d; the empty callback after it adds nothing.
    cb += tail;
    cb += Callback();
    cb();
    EXPECT_EQ(calls, "abcd");
}

TEST(Callback, CopiesKeepTheirOwnTargets) {
    std::string calls;
    Callback original = [&] { calls += 'a'; };
    Callback copy = original;
    copy += [&] { calls += 'b'; };
    original();
    EXPECT_EQ(calls, "a");
    copy();
    EXPECT_EQ(calls, "aab");
}

TEST(Callback, TargetMayReplaceTheCallbackThatCallsIt) {
    std::string calls;
    Callback cb;
    cb = [&] {
        calls += 'a';
        cb = [&] { calls += 'x'; };
    };
    cb += [&] { calls += 'b'; };
    cb();
    EXPECT_EQ(calls, "ab");  // the replacement runs from the next call on
    cb();
    EXPECT_EQ(calls, "abx");
}

TEST(Callback, TargetMayFreeTheObjectHoldingTheCallback) {
    struct Holder {
        Callback done;
    };
    auto holder = std::make_unique<Holder>();
    std::string calls;
    holder->done = [&] {
        calls += 'a';
        // Frees the callback and its stored targets in mid-call, so the call must keep its own
        // hold on them for b to run.
        holder.reset();
    };
    holder->done += [&] { calls += 'b'; };
    holder->done();
    EXPECT_EQ(calls, "ab");
    EXPECT_EQ(holder, nullptr);
}
