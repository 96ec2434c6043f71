/*
 * Tests the game clock and what runs on it: fixed steps, calls scheduled by name and coroutines.
 * Time moves only through the frames a test steps, so frame counts stand for seconds, with sixty
 * frames to one second. Scaled time stops at a time scale of 0 while unscaled time runs on, and
 * several tests pause halfway to tell the two apart. Where a delay must have passed, a test steps
 * one frame more than the sum needs, so rounding of the summed frame times cannot decide the
 * result.
 */
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/io/LogCapture.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Engine;

namespace {

class Counter : public Component {
public:
    int fixedSteps = 0;
    int ticks = 0;
    std::vector<double> fired;  // game time of every "Tick" call
    float lastFixedDelta = 0;

    // Invoke finds the method by this name, so it has to be registered before the first call is
    // scheduled.
    Counter() { Operation("Tick", &Counter::Tick); }
    void FixedUpdate() override {
        ++fixedSteps;
        // Read inside a fixed step, this gives the fixed step's length and not that of the frame.
        lastFixedDelta = Time::deltaTime();
    }
    void Tick() {
        ++ticks;
        fired.push_back(Time::time());
    }
};

// A table of names with the mistakes a copy-paste makes: a name given twice and one left empty.
class CarelessTable : public Component {
public:
    int first = 0, second = 0;
    // Makes three mistakes, and each is reported on its own: the second "Tick", the empty name and
    // the second "Shake".
    CarelessTable() {
        Operation("Tick", &CarelessTable::First);
        Operation("Tick", &CarelessTable::Second);
        Operation("", &CarelessTable::Second);
        Message("Shake", &CarelessTable::Shake);
        Message("Shake", &CarelessTable::Shake);
    }
    void First() { ++first; }
    void Second() { ++second; }
    void Shake(float) {}
};

class Sequencer : public Component {
public:
    std::vector<std::string> log;

    // The waits follow one another, and the frame number in the text shows whether two of them
    // ended within the same frame.
    Routine Frames() {
        log.push_back("start");
        co_await NextFrame();
        log.push_back("frame" + std::to_string(Time::frameCount()));
        co_await EndOfFrame();
        log.push_back("end" + std::to_string(Time::frameCount()));
        co_await WaitForSeconds(0.5f);
        log.push_back("scaled");
    }
    Routine RealTime() {
        co_await WaitForSecondsRealtime(0.5f);
        log.push_back("real");
    }
    // Does not end by itself, so it can only be stopped from outside. It waits before it logs,
    // which makes one entry per frame stepped.
    Routine Forever() {
        for (;;) {
            co_await NextFrame();
            log.push_back("tick");
        }
    }
};

constexpr float kFrame = 1.0f / 60.0f;

void Frames(World& world, int frames, float dt = kFrame) {
    for (int i = 0; i < frames; ++i) world.Step(dt);
}

}  // namespace

TEST(Time, FixedStepsRunAtFiftyHertzAndStopWhenPaused) {
    World world;
    auto* c = GameObject::Create("c")->AddComponent<Counter>();
    // Sixty frames make one second, and 1 / 0.02 gives 50 fixed steps.
    Frames(world, 60);
    EXPECT_EQ(c->fixedSteps, 50);
    EXPECT_FLOAT_EQ(c->lastFixedDelta, 0.02f);
    EXPECT_NEAR(Time::time(), 1.0, 1e-4);

    Time::SetTimeScale(0);
    Frames(world, 60);
    EXPECT_EQ(c->fixedSteps, 50);
    EXPECT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_NEAR(Time::time(), 1.0, 1e-4);
    EXPECT_NEAR(Time::unscaledTime(), 2.0, 1e-4);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), kFrame);
}

TEST(Time, ALongFrameIsClampedSoTheGameDoesNotJump) {
    World world;
    auto* c = GameObject::Create("c")->AddComponent<Counter>();
    // Without a limit, 5 s would be 250 fixed steps. The bounds allow about a third of a second:
    // 17 steps of 0.02 s are 0.34 s.
    world.Step(5.0f);
    EXPECT_LE(c->fixedSteps, 17);
    EXPECT_LT(Time::time(), 0.34);
}

TEST(DelayedCalls, RunInScaledTimeAndFreezeWhilePaused) {
    World world;
    auto* c = GameObject::Create("c")->AddComponent<Counter>();
    c->Invoke("Tick", 0.5f);
    EXPECT_TRUE(c->IsInvoking("Tick"));
    // 20 frames are 0.33 s, short of the delay. The 120 paused frames add nothing, and 11 more
    // bring the sum to 31 frames, or 0.52 s.
    Frames(world, 20);
    EXPECT_EQ(c->ticks, 0);
    Time::SetTimeScale(0);
    Frames(world, 120);
    EXPECT_EQ(c->ticks, 0);
    Time::SetTimeScale(1);
    Frames(world, 11);
    EXPECT_EQ(c->ticks, 1);
    EXPECT_GE(c->fired[0], 0.5);
    EXPECT_FALSE(c->IsInvoking("Tick"));
}

TEST(DelayedCalls, RepeatCancelAndOwnerDestruction) {
    World world;
    GameObject* go = GameObject::Create("c");
    auto* c = go->AddComponent<Counter>();
    c->InvokeRepeating("Tick", 0, 1);
    Frames(world, 181);  // just over 3 s: calls at 0, 1, 2 and 3
    EXPECT_EQ(c->ticks, 4);
    c->CancelInvoke("Tick");
    EXPECT_FALSE(c->IsInvoking());
    Frames(world, 120);
    EXPECT_EQ(c->ticks, 4);

    c->Invoke("Tick", 1);
    Destroy(go);
    // The component is gone after the first of these frames, so its pointer must not be read any
    // more.
    Frames(world, 120);  // the scheduled call dies with its component
}

TEST(DelayedCalls, AnUnregisteredNameIsALoggedErrorAndSchedulesNothing) {
    World world;
    LogCapture log;
    auto* c = GameObject::Create("c")->AddComponent<Counter>();
    c->Invoke("OnEnterStateDeath", 0.1f);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "OnEnterStateDeath"));
    EXPECT_FALSE(c->IsInvoking());
}

TEST(Routines, WaitForFramesEndOfFrameAndScaledSeconds) {
    World world;
    auto* s = GameObject::Create("s")->AddComponent<Sequencer>();
    s->StartCoroutine(s->Frames());
    EXPECT_EQ(s->log, (std::vector<std::string>{"start"}));  // ran up to its first wait at once
    // Update and EndFrame are called apart here, so the log can be read between the two waits of
    // one frame.
    world.Update(kFrame);
    EXPECT_EQ(s->log.back(), "frame1");
    world.EndFrame();
    EXPECT_EQ(s->log.back(), "end1");  // the same frame's end
    Time::SetTimeScale(0);
    Frames(world, 60);
    EXPECT_EQ(s->log.back(), "end1");  // scaled seconds stand still in pause
    Time::SetTimeScale(1);
    // The wait of 0.5 s takes 30 frames at normal scale.
    Frames(world, 31);
    EXPECT_EQ(s->log.back(), "scaled");
}

TEST(Routines, RealSecondsRunWhilePaused) {
    World world;
    auto* s = GameObject::Create("s")->AddComponent<Sequencer>();
    Time::SetTimeScale(0);
    s->StartCoroutine(s->RealTime());
    // 29 frames are 0.48 s and 31 are 0.52 s, on either side of the wait.
    Frames(world, 29);
    EXPECT_TRUE(s->log.empty());
    Frames(world, 2);
    EXPECT_EQ(s->log, (std::vector<std::string>{"real"}));
}

TEST(Routines, StopWithTheirComponentOrWhenTheObjectIsDeactivated) {
    World world;
    GameObject* go = GameObject::Create("s");
    auto* s = go->AddComponent<Sequencer>();
    s->StartCoroutine(s->Forever());
    Frames(world, 3);
    EXPECT_EQ(s->log.size(), 3u);
    go->SetActive(false);
    // Being active again does not bring the stopped routine back, so the log stays at three
    // entries.
    go->SetActive(true);
    Frames(world, 3);
    EXPECT_EQ(s->log.size(), 3u);

    const RoutineId id = s->StartCoroutine(s->Forever());
    Frames(world, 2);
    s->StopCoroutine(id);
    Frames(world, 2);
    EXPECT_EQ(s->log.size(), 5u);

    s->StartCoroutine(s->Forever());
    Destroy(go);
    Frames(world, 3);  // nothing dangles once the owner is gone
    // The component cannot be asked any more, so the world's own count of routines is checked.
    EXPECT_EQ(world.routines().Count(), 0u);
}

TEST(DelayedCalls, ARepeatedOrEmptyNameIsALoggedErrorWhenRegisteredAndTheFirstStays) {
    World world;
    // Has to exist before the component, because the errors are logged while its constructor runs.
    LogCapture log;
    auto* c = GameObject::Create("c")->AddComponent<CarelessTable>();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "operation \"Tick\" twice"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "operation without a name"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "message \"Shake\" twice"));
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
    // A negative index means not found: the empty name was refused and not stored.
    EXPECT_LT(c->FindOperation(""), 0);
    c->Invoke("Tick", 0);
    world.Step(kFrame);
    EXPECT_EQ(c->first, 1);
    EXPECT_EQ(c->second, 0);
}
