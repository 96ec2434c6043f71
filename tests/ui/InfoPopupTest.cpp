/*
 * Runs an info banner frame by frame in a small test world and checks its fade, its rotation about
 * x and its timing. A typical test calls ShowMessage, steps the world through Seconds and reads
 * alpha, angle and label in between. SecondsUntil then measures what is left of the cycle, to be
 * compared with swing-in plus hold plus swing-out: 0.3 + 2 + 0.3 = 2.6 s.
 */
#include "ui/InfoPopup.h"

#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "support/AllocationProbe.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

namespace {

using Quillfen::Vorlane::InfoPopup;

class InfoPopupTest : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 64;
    static constexpr float kFrameSlack = 3 * kDt;  // a delay's last frame and each phase's end fall on frames

    // Members initialise in declaration order: the world comes before the first object, and the
    // group and the label exist before the popup is added.
    Engine::World world;
    Engine::GameObject* go = Engine::GameObject::Create("InfoPopup");
    Engine::CanvasGroup* group = go->AddComponent<Engine::CanvasGroup>();
    Engine::Text* label = Engine::GameObject::Create("Message", go->transform())->AddComponent<Engine::Text>();
    InfoPopup* popup = go->AddComponent<InfoPopup>();

    void SetUp() override { world.Step(kDt); }

    // Rounds to the nearest whole frame: 0.15 s is 9.6 frames and runs 10, or 0.15625 s.
    void Seconds(double s) {
        for (int i = 0, n = static_cast<int>(s / kDt + 0.5); i < n; ++i) world.Step(kDt);
    }
    // Measures unscaled time. After 10 s it gives up, so a cycle that never ends fails the
    // caller's comparison instead of hanging the test.
    double SecondsUntil(const std::function<bool()>& done) {
        const double start = Engine::Time::unscaledTime();
        while (!done() && Engine::Time::unscaledTime() - start < 10) world.Step(kDt);
        return Engine::Time::unscaledTime() - start;
    }
    // Maps angles above 180 to negative ones, so 270 reads as -90, the angle the swing starts
    // from.
    float RotationX() const {
        const float x = go->transform()->localEulerAngles().x;
        return x > 180 ? x - 360 : x;
    }
};

TEST_F(InfoPopupTest, SwingsInHoldsAndSwingsOut) {
    EXPECT_EQ(group->alpha, 0);
    popup->ShowMessage("New record!", 2, 0.3f);
    EXPECT_EQ(label->text, "New record!");
    EXPECT_TRUE(popup->isShowing());
    EXPECT_NEAR(RotationX(), -90, 1e-3f);

    Seconds(0.15);
    EXPECT_GT(group->alpha, 0.5f) << "the fade eases out";
    EXPECT_NEAR(RotationX(), -45, 5) << "the swing is linear";
    Seconds(0.2);
    EXPECT_EQ(group->alpha, 1);
    EXPECT_NEAR(RotationX(), 0, 1e-3f);
    Seconds(1.9);  // 2.25 s in: still holding
    EXPECT_EQ(group->alpha, 1);
    EXPECT_TRUE(popup->isShowing());

    const double left = SecondsUntil([&] { return !popup->isShowing(); });
    EXPECT_NEAR(2.25 + left, 2.6, kFrameSlack);
    EXPECT_EQ(group->alpha, 0);
    EXPECT_NEAR(RotationX(), -90, 1e-3f);
}

TEST_F(InfoPopupTest, ASecondMessageCutsTheRunningCycleOff) {
    popup->ShowMessage("Level complete", 2, 0.3f);
    Seconds(1);
    ASSERT_EQ(group->alpha, 1);

    popup->ShowMessage("Faster!", 2, 0.3f);
    EXPECT_EQ(label->text, "Faster!");
    EXPECT_NEAR(RotationX(), -90, 1e-3f) << "the banner snaps back to swing in again";
    EXPECT_EQ(group->alpha, 1) << "the new fade starts from the current alpha";

    // The second message came at 1 s, so this is 2.5 s after the first, whose own fade-out would
    // have begun at 2.3 s.
    Seconds(1.5);  // past the point where the first cycle would have faded out
    EXPECT_EQ(group->alpha, 1);
    EXPECT_NEAR(RotationX(), 0, 1e-3f);
    EXPECT_TRUE(popup->isShowing());

    const double left = SecondsUntil([&] { return !popup->isShowing(); });
    EXPECT_NEAR(1.5 + left, 2.6, kFrameSlack);
    EXPECT_EQ(group->alpha, 0);
}

TEST_F(InfoPopupTest, StandsStillWhileTheGameIsPausedAndResumes) {
    popup->ShowMessage("Paused mid-fade", 2, 0.3f);
    Seconds(0.1);
    const float alpha = group->alpha;
    const float x = RotationX();
    Engine::Time::SetTimeScale(0);
    Seconds(1);
    EXPECT_EQ(group->alpha, alpha);
    EXPECT_EQ(RotationX(), x);
    Engine::Time::SetTimeScale(1);
    // The second spent paused is not in the sum: the 0.1 s before it and the rest after it must
    // still make 2.6 s.
    const double left = SecondsUntil([&] { return !popup->isShowing(); });
    EXPECT_NEAR(0.1 + left, 2.6, kFrameSlack);
}

TEST_F(InfoPopupTest, AMessageAfterAFinishedCycleStartsFromHidden) {
    popup->ShowMessage("One", 0.5f, 0.1f);
    // One cycle lasts 0.1 + 0.5 + 0.1 = 0.7 s, so it is over by now.
    Seconds(1);
    ASSERT_FALSE(popup->isShowing());
    popup->ShowMessage("Two", 0.5f, 0.1f);
    EXPECT_EQ(group->alpha, 0);
    world.Step(kDt);
    EXPECT_GT(group->alpha, 0);
    EXPECT_LT(group->alpha, 1);
}

// Messages pop up throughout a run: once a cycle has run, whole cycles, cut off or not, allocate nothing.
TEST_F(InfoPopupTest, CyclesAllocateNothingOnceWarm) {
    const std::string message = "New record!";
    const auto cycle = [&](bool cutOff) {
        popup->ShowMessage(message, 0.5f, 0.1f);
        if (cutOff) {
            Seconds(0.3);
            popup->ShowMessage(message, 0.5f, 0.1f);
        }
        Seconds(1);
        EXPECT_FALSE(popup->isShowing());
    };
    // The warm-up takes the cut-off path, so an interrupted cycle and a finished one have both run
    // before the count is taken.
    cycle(true);
    const uint64_t before = AllocationProbe::Count();
    cycle(false);
    cycle(true);
    EXPECT_EQ(AllocationProbe::Count(), before);
}

}  // namespace
