/*
 * Tests the scheduler that advances tweens once per world step. AddTween reads the start through
 * the getter, writes it back through the setter and puts the tween in the list of a holder object
 * in the current world, made when there is none. Each step then takes the tweens in the order
 * added, and completed ones leave the list. The tests step by hand and compare the recorded writes
 * with that list and with activeTweens. Several of them change the list from inside a setter or a
 * completion callback, while the step is still walking it.
 */
#include "tween/SimpleTweener.h"

#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/io/LogCapture.h"
#include "platform/math/Quaternion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace Quillfen::SimpleTween;
using Engine::Vector3;

namespace {

// An animated float that remembers every value written to it.
struct Property {
    float value = 0;
    int reads = 0;
    std::vector<float> writes;

    // The functions hold this pointer, so a Property must stay where it is, and no frame may run
    // its tween after it is gone.
    Getter<float> get() {
        return [this] {
            ++reads;
            return value;
        };
    }
    Setter<float> set() {
        return [this](float v) {
            value = v;
            writes.push_back(v);
        };
    }
    // Needs a tween to have been added first: with no writes the unsigned subtraction would wrap
    // round to a huge count.
    size_t updates() const { return writes.size() - 1; }  // the first write is the constructor's
};

class SimpleTweenerTest : public ::testing::Test {
protected:
    static constexpr float kDt = 0.1f;

    Engine::World world;

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(kDt);
    }
    static std::shared_ptr<Tween> Add(Property& p, float end, float duration) {
        return SimpleTweener::AddTween<float>(p.get(), p.set(), end, duration);
    }
    // Goes through instance(), so it may be called only while a holder exists, that is, after an
    // AddTween in this world.
    static std::vector<std::shared_ptr<Tween>>& Running() { return SimpleTweener::instance()->tweens; }
    int Holders() const {
        return static_cast<int>(std::count_if(world.objects().begin(), world.objects().end(),
                                              [](const auto& o) { return o->name == "TweenHandler"; }));
    }
};

TEST_F(SimpleTweenerTest, FirstTweenMakesTheHolderAndWritesItsStartAtOnce) {
    EXPECT_FALSE(SimpleTweener::instance());
    Property p;
    p.value = 2;
    const std::shared_ptr<Tween> tween = Add(p, 4, 1);
    ASSERT_TRUE(tween);
    EXPECT_EQ(p.reads, 1);
    EXPECT_EQ(p.writes, std::vector<float>{2});
    ASSERT_TRUE(SimpleTweener::instance());
    EXPECT_EQ(SimpleTweener::instance()->gameObject()->name, "TweenHandler");
    EXPECT_EQ(Running(), std::vector<std::shared_ptr<Tween>>{tween});

    Property q;
    Add(q, 1, 1);
    EXPECT_EQ(Holders(), 1);
    Frames(1);
    EXPECT_FLOAT_EQ(tween->t, kDt);
    // The expected value uses the tween's own CalcEase, so the check holds whatever the default
    // curve is. The getter count staying at 1 shows that frames blend from the stored start and do
    // not read the property again.
    EXPECT_FLOAT_EQ(p.value, 2 + 2 * tween->CalcEase(kDt));
    EXPECT_EQ(p.reads, 1);
    EXPECT_EQ(SimpleTweener::instance()->activeTweens, 2);
}

TEST_F(SimpleTweenerTest, DelayHoldsTheStartValueUntilItRunsOut) {
    Property p;
    std::shared_ptr<Tween> tween = Add(p, 10, 1);
    tween->Ease(Easing::EaseLinear).Delay(0.25f);
    p.value = 50;  // the start was fixed when the tween was added
    Frames(3);     // 0.25 -> 0.15 -> 0.05 -> -0.05
    EXPECT_EQ(p.writes, std::vector<float>{0});
    EXPECT_EQ(tween->t, 0);
    Frames(1);
    ASSERT_EQ(p.writes.size(), 2u);
    // The first blend is 0 + (10 - 0) * 0.1 = 1; a start taken after the delay would be 50 and
    // give 46.
    EXPECT_FLOAT_EQ(p.writes[1], 1);
    EXPECT_EQ(p.reads, 1);
}

TEST_F(SimpleTweenerTest, ZeroDurationCompletesOnTheFirstFrameAfterItsDelay) {
    Property p;
    int completed = 0;
    // A duration of 0 is stored as 0.01, so one step of 0.01 uses up the delay and the next covers
    // the whole duration. The returned pointer is not kept; the scheduler's list keeps the tween
    // alive.
    SimpleTweener::AddTween<float>(p.get(), p.set(), 5, 0)->Delay(0.01f).OnCompleted([&] { ++completed; });
    world.Step(0.01f);
    EXPECT_EQ(completed, 0);
    world.Step(0.01f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(p.value, 5);
    EXPECT_TRUE(Running().empty());
}

TEST_F(SimpleTweenerTest, KickEndsAtTheStartAndCallsBackAfterTheLastWrite) {
    Vector3 scale = Vector3::one();
    std::vector<Vector3> writes;
    size_t writesAtCallback = 0;
    int completed = 0;
    const Vector3 big(1.5f, 1.5f, 1.5f);
    std::shared_ptr<Tween> tween = SimpleTweener::AddTween<Vector3>(
        [&] { return scale; },
        [&](Vector3 v) {
            scale = v;
            writes.push_back(v);
        },
        big, 0.5f);
    tween->Ease(Easing::EaseKick).OnCompleted([&] {
        ++completed;
        writesAtCallback = writes.size();
    });
    for (int i = 0; i < 10 && !completed; ++i) Frames(1);
    ASSERT_EQ(completed, 1);
    // The kick curve goes from 0 up to 1 and back to 0, so the tween ends on its start value and
    // not on the end value it was given.
    EXPECT_EQ(writes.back(), Vector3::one());
    EXPECT_EQ(writesAtCallback, writes.size());
    const auto peak = std::max_element(writes.begin(), writes.end(), [](Vector3 a, Vector3 b) { return a.x < b.x; });
    // Each frame covers 0.1 / 0.5 = 0.2 of the duration, so the frames fall at 0.2 and 0.4 and
    // miss the curve's peak at 0.3; the largest write is about 1.48, not 1.5.
    EXPECT_GT(peak->x, 1.45f);
    EXPECT_TRUE(Running().empty());
    Frames(2);
    EXPECT_EQ(completed, 1);
}

TEST_F(SimpleTweenerTest, AtTimeScaleZeroOnlyRealTimeTweensAdvance) {
    Property a, b, c;
    std::shared_ptr<Tween> delayed = Add(a, 10, 1);
    delayed->Delay(0.15f);
    std::shared_ptr<Tween> running = Add(b, 10, 1);
    std::shared_ptr<Tween> real = Add(c, 10, 1);
    real->UseRealTime(true).Delay(0.15f);
    Engine::Time::SetTimeScale(0);
    Frames(3);
    // A frame of scaled length 0 must not use up a delay either: 0.15 stays exactly as set, and
    // only when the scale is back at 1 does one frame take it to 0.05.
    EXPECT_EQ(delayed->delay, 0.15f);
    EXPECT_EQ(delayed->t, 0);
    EXPECT_EQ(running->t, 0);
    EXPECT_EQ(b.value, 0);
    EXPECT_FLOAT_EQ(real->t, kDt);  // two frames of delay, then one of progress
    Engine::Time::SetTimeScale(1);
    Frames(1);
    EXPECT_FLOAT_EQ(delayed->delay, 0.05f);
    EXPECT_FLOAT_EQ(running->t, kDt);
    EXPECT_FLOAT_EQ(real->t, 2 * kDt);
}

// Returns every value written, the start first. The lambdas refer to locals here, so the tween
// must finish before the return; it needs about ten steps of 0.1 and the loop allows twenty.
std::vector<int> RunIntTween(Engine::World& world, Easing ease) {
    std::vector<int> writes;
    int value = 0;
    std::shared_ptr<Tween> tween = SimpleTweener::AddTween<int>(
        [&] { return value; },
        [&](int v) {
            value = v;
            writes.push_back(v);
        },
        10, 1);
    tween->Ease(ease);
    for (int i = 0; i < 20 && !tween->IsComplete(); ++i) world.Step(0.1f);
    return writes;
}

TEST_F(SimpleTweenerTest, IntTweensTruncateTowardZero) {
    const std::vector<int> out = RunIntTween(world, Easing::EaseOut);
    ASSERT_GE(out.size(), 3u);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 2);  // 2.71
    EXPECT_TRUE(std::is_sorted(out.begin(), out.end()));
    EXPECT_EQ(out.back(), 10);

    const std::vector<int> back = RunIntTween(world, Easing::EaseInBack);
    ASSERT_GE(back.size(), 8u);
    // Index i is the write at i tenths of the duration, and the curve does not rise above 0 until
    // about 0.63. Its lowest point is near -0.0998, which times 10 is -0.998: truncation makes
    // that 0, where rounding down would write -1.
    for (size_t i = 0; i <= 6; ++i) EXPECT_EQ(back[i], 0) << "frame " << i;  // the curve is below 0 here
    EXPECT_EQ(*std::min_element(back.begin(), back.end()), 0);
    EXPECT_EQ(back.back(), 10);
}

TEST_F(SimpleTweenerTest, LaterTweenOnAPropertyWinsUntilRemoved) {
    Property p;
    std::shared_ptr<Tween> earlier = Add(p, 10, 1);
    std::shared_ptr<Tween> later = Add(p, -10, 1);
    earlier->Ease(Easing::EaseLinear);
    later->Ease(Easing::EaseLinear);
    Frames(1);
    EXPECT_FLOAT_EQ(p.value, -1);
    SimpleTweener::RemoveTween(later);
    Frames(1);
    // The earlier tween kept advancing while it was being overwritten, so it stands at 0.2 and
    // gives 2, not 1.
    EXPECT_FLOAT_EQ(p.value, 2);
}

TEST_F(SimpleTweenerTest, TweenAddedByACallbackRunsInTheSameFrame) {
    Property p, q;
    std::shared_ptr<Tween> next;
    Add(p, 1, kDt)->OnCompleted([&] {
        next = Add(q, 10, 1);
        next->Ease(Easing::EaseLinear);
    });
    Frames(1);
    ASSERT_TRUE(next);
    // The new tween joins the end of the list while the step is walking it, and the same step
    // still reaches it and gives it the full 0.1.
    EXPECT_FLOAT_EQ(next->t, kDt);
    ASSERT_EQ(q.writes.size(), 2u);
    EXPECT_FLOAT_EQ(q.writes[1], 1);
    EXPECT_EQ(Running(), std::vector<std::shared_ptr<Tween>>{next});
    EXPECT_EQ(SimpleTweener::instance()->activeTweens, 1);
}

// Four tweens; the second and third complete in the first frame, and the second's callback removes
// the ones listed.
class SimpleTweenerRemovalInCallback : public SimpleTweenerTest,
                                       public ::testing::WithParamInterface<std::vector<int>> {};

TEST_P(SimpleTweenerRemovalInCallback, NeverSkipsOrDropsAnotherTween) {
    const std::set<int> removed(GetParam().begin(), GetParam().end());
    auto kept = [&](int i) { return removed.count(i) == 0; };
    Property p[4];
    std::shared_ptr<Tween> tw[4];
    const float durations[4] = {10, kDt, kDt, 10};
    for (int i = 0; i < 4; ++i) tw[i] = Add(p[i], 1, durations[i]);
    int completions[4] = {};
    tw[2]->OnCompleted([&] { ++completions[2]; });
    tw[1]->OnCompleted([&] {
        ++completions[1];
        for (int i : removed) SimpleTweener::RemoveTween(tw[i]);
    });

    Frames(1);
    EXPECT_EQ(p[0].updates(), 1u);
    EXPECT_EQ(p[1].updates(), 1u);
    // Tweens 2 and 3 come after the callback in the step, so a removed one gets no update at all,
    // while tween 0 has had its own before the removal.
    EXPECT_EQ(p[2].updates(), kept(2) ? 1u : 0u);
    EXPECT_EQ(p[3].updates(), kept(3) ? 1u : 0u);
    EXPECT_EQ(completions[1], 1);
    EXPECT_EQ(completions[2], kept(2) ? 1 : 0);
    // Only 0 and 3 can remain, since 1 and 2 have either completed or been removed; their order
    // must be kept.
    std::vector<std::shared_ptr<Tween>> left;
    if (kept(0)) left.push_back(tw[0]);
    if (kept(3)) left.push_back(tw[3]);
    EXPECT_EQ(Running(), left);
    EXPECT_EQ(SimpleTweener::instance()->activeTweens, static_cast<int>(left.size()));

    // A second frame shows that a completed tween does not call back again, and that the long
    // tweens still get one update each.
    Frames(1);
    EXPECT_EQ(p[0].updates(), kept(0) ? 2u : 1u);
    EXPECT_EQ(p[3].updates(), kept(3) ? 2u : 0u);
    EXPECT_EQ(completions[1], 1);
    EXPECT_EQ(completions[2], kept(2) ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Removals, SimpleTweenerRemovalInCallback,
                         ::testing::Values(std::vector<int>{}, std::vector<int>{1}, std::vector<int>{0},
                                           std::vector<int>{2}, std::vector<int>{3}, std::vector<int>{0, 1},
                                           std::vector<int>{1, 2}, std::vector<int>{0, 2, 3},
                                           std::vector<int>{3, 2, 1, 0}));

TEST_F(SimpleTweenerTest, TweenRemovedByItsOwnSetterStopsWithoutItsCallback) {
    Property before, after;
    Add(before, 1, 10);
    std::shared_ptr<Tween> self;
    float last = -1;
    int completed = 0;
    // The constructor already calls this setter with 0 while self is still null, so that first
    // RemoveTween does nothing. The removal that counts comes from the frame's write, which is
    // also the final value 1, because the duration is one frame.
    self = SimpleTweener::AddTween<float>([] { return 0.0f; },
                                          [&](float v) {
                                              last = v;
                                              SimpleTweener::RemoveTween(self);
                                          },
                                          1, kDt);
    self->OnCompleted([&] { ++completed; });
    Add(after, 1, 10);
    Frames(1);
    EXPECT_EQ(last, 1);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(before.updates(), 1u);
    EXPECT_EQ(after.updates(), 1u);
    EXPECT_EQ(Running().size(), 2u);
}

TEST_F(SimpleTweenerTest, RemoveTweenStopsATweenWhereItIs) {
    Property p, other;
    int completed = 0;
    std::shared_ptr<Tween> tween = Add(p, 10, 1);
    tween->OnCompleted([&] { ++completed; });
    std::shared_ptr<Tween> keep = Add(other, 10, 1);
    Frames(2);
    SimpleTweener::RemoveTween(tween);
    const std::vector<float> writes = p.writes;
    // With the two frames before, keep has had 1.4 seconds for its duration of 1, so it completes.
    // The removed tween would have finished in that time too, so its unchanged writes show that it
    // really stopped.
    Frames(12);
    EXPECT_EQ(p.writes, writes);
    EXPECT_FLOAT_EQ(tween->t, 2 * kDt);
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(keep->IsComplete());

    Property q;
    std::shared_ptr<Tween> running = Add(q, 10, 1);
    SimpleTweener::RemoveTween(keep);  // completed: nothing happens
    SimpleTweener::RemoveTween(tween);  // already removed: nothing happens
    SimpleTweener::RemoveTween(nullptr);
    EXPECT_EQ(Running(), std::vector<std::shared_ptr<Tween>>{running});
    Frames(1);
    EXPECT_FLOAT_EQ(running->t, kDt);
}

TEST_F(SimpleTweenerTest, RemoveTweenBeforeAnySchedulerDoesNothing) {
    SimpleTweener::RemoveTween(std::make_shared<TweenFloat>());
    SimpleTweener::RemoveTween(nullptr);
    EXPECT_FALSE(SimpleTweener::instance());
    EXPECT_EQ(Holders(), 0);
}

// Ways the holder can go: destroyed on its own, or with the scene.
using HolderLoss = void (*)(Engine::World&, Engine::GameObject*);
class SimpleTweenerHolderLoss : public SimpleTweenerTest, public ::testing::WithParamInterface<HolderLoss> {};

TEST_P(SimpleTweenerHolderLoss, NextTweenMakesAFreshHolder) {
    Property old;
    std::shared_ptr<Tween> dropped = Add(old, 10, 1);
    Engine::GameObject* first = SimpleTweener::instance()->gameObject();
    GetParam()(world, first);
    EXPECT_FALSE(SimpleTweener::instance());
    // Counted after the loss, so that anything written during the step that one of the ways takes
    // is not held against the old tween.
    const size_t oldWrites = old.writes.size();

    Property p;
    std::shared_ptr<Tween> tween = Add(p, 10, 1);
    ASSERT_TRUE(SimpleTweener::instance());
    EXPECT_EQ(SimpleTweener::instance()->gameObject()->name, "TweenHandler");
    EXPECT_EQ(Holders(), 1);
    EXPECT_EQ(Running(), std::vector<std::shared_ptr<Tween>>{tween});
    Frames(2);
    EXPECT_FLOAT_EQ(tween->t, 2 * kDt);
    // The test still holds dropped, so the old tween is alive; no new write shows that the fresh
    // holder did not take it over.
    EXPECT_EQ(old.writes.size(), oldWrites);
}

INSTANTIATE_TEST_SUITE_P(Ways, SimpleTweenerHolderLoss,
                         ::testing::Values(
                             [](Engine::World& w, Engine::GameObject* holder) {
                                 Engine::Destroy(holder);
                                 w.Step(0.1f);
                             },
                             [](Engine::World& w, Engine::GameObject*) { w.LoadScene([] {}); }));

// Expects the rejection to come before the getter or setter is used. It needs a world, since even
// a rejected AddTween makes the holder that the last line looks through.
template <typename T>
void ExpectUnsupported(T end, const std::string& typeName) {
    Engine::LogCapture log;
    int reads = 0;
    int writes = 0;
    std::shared_ptr<Tween> tween = SimpleTweener::AddTween<T>(
        [&] {
            ++reads;
            return end;
        },
        [&](T) { ++writes; }, end, 1);
    EXPECT_EQ(tween, nullptr);
    EXPECT_EQ(reads, 0);
    EXPECT_EQ(writes, 0);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, Engine::LogLevel::Error);
    EXPECT_EQ(log.Lines()[0].message, "Tween type not supported " + typeName);
    EXPECT_TRUE(SimpleTweener::instance()->tweens.empty());
}

TEST_F(SimpleTweenerTest, UnsupportedTypeIsLoggedAndNotScheduled) {
    ExpectUnsupported<double>(1.0, "double");
    ExpectUnsupported<Engine::Quaternion>(Engine::Quaternion::identity(), "Engine::Quaternion");
}

TEST_F(SimpleTweenerTest, MissingGetterOrSetterIsRejected) {
    Engine::LogCapture log;
    Property p;
    EXPECT_EQ(SimpleTweener::AddTween<float>(nullptr, p.set(), 1, 1), nullptr);
    EXPECT_EQ(SimpleTweener::AddTween<float>(p.get(), nullptr, 1, 1), nullptr);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 2);
    EXPECT_TRUE(p.writes.empty());
    EXPECT_TRUE(Running().empty());
}

TEST_F(SimpleTweenerTest, TweenAddedInAnotherWorldRunsThere) {
    Property outer;
    Add(outer, 10, 1);
    {
        // Becomes the current world on construction, so the next AddTween makes its holder here
        // although the outer world already has one.
        Engine::World inner;
        Property p;
        std::shared_ptr<Tween> tween = Add(p, 10, 1);
        EXPECT_EQ(SimpleTweener::instance()->gameObject()->world(), &inner);
        inner.Step(kDt);
        EXPECT_FLOAT_EQ(tween->t, kDt);
    }
    // Only the constructor's write: stepping the inner world did not advance the outer world's
    // tween.
    EXPECT_EQ(outer.writes.size(), 1u);
}

// Uses no fixture, because the fixture's world would become the current one.
TEST(SimpleTweenerNoWorld, AddTweenLogsAndReturnsNull) {
    ASSERT_EQ(Engine::World::CurrentOrNull(), nullptr);
    Engine::LogCapture log;
    float value = 0;
    EXPECT_EQ(SimpleTweener::AddTween<float>([&] { return value; }, [&](float v) { value = v; }, 1, 1), nullptr);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1);
    SimpleTweener::RemoveTween(nullptr);
}

}  // namespace
