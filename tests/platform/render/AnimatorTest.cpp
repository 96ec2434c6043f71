/*
 * Drives a two-state animator by setting triggers and stepping the world, then reads back its
 * state. Setting a trigger only records it; the transition happens in the next step, which also
 * clears the trigger it used. Play, by contrast, changes the state at once. The remaining tests
 * cover unknown names, disabling and copying.
 */
#include "platform/render/Animator.h"

#include "platform/core/World.h"
#include "platform/io/LogCapture.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

// The main menu's gift button: idle until a gift can be taken.
class AnimatorTest : public ::testing::Test {
protected:
    // Members are constructed before this body runs, so the world already exists when the object
    // is created in it.
    AnimatorTest() {
        animator = GameObject::Create("Gift")->AddComponent<Animator>();
        animator->AddState("Idle");
        animator->AddState("Enabled");
        animator->AddTransition("Idle", "EnableGift", "Enabled");
        animator->AddTransition("Enabled", "DisableGift", "Idle");
        world.Step(1.0f / 60);  // started
    }

    World world;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, ATriggerMovesTheStateOnTheNextUpdateAndIsConsumed) {
    EXPECT_EQ(animator->currentState(), "Idle");
    animator->SetTrigger("EnableGift");
    EXPECT_EQ(animator->currentState(), "Idle") << "nothing happens before the animation pass";
    EXPECT_TRUE(animator->GetBool("EnableGift"));
    world.Step(1.0f / 60);
    EXPECT_EQ(animator->currentState(), "Enabled");
    EXPECT_FALSE(animator->GetBool("EnableGift"));
}

TEST_F(AnimatorTest, ATriggerNoTransitionUsesStaysSetUntilOneDoes) {
    animator->SetTrigger("DisableGift");
    // DisableGift leads only out of Enabled, so in Idle it has nothing to fire and remains set.
    world.Step(1.0f / 60);
    EXPECT_EQ(animator->currentState(), "Idle");
    EXPECT_TRUE(animator->GetBool("DisableGift"));

    animator->SetTrigger("EnableGift");
    world.Step(1.0f / 60);
    EXPECT_EQ(animator->currentState(), "Enabled");
    // One step makes one transition here: the step above went to Enabled although DisableGift was
    // already waiting, and this one goes back.
    world.Step(1.0f / 60);
    EXPECT_EQ(animator->currentState(), "Idle") << "the pending trigger fires once its state is reached";

    animator->SetTrigger("EnableGift");
    // A trigger withdrawn before the step leaves no trace.
    animator->ResetTrigger("EnableGift");
    world.Step(1.0f / 60);
    EXPECT_EQ(animator->currentState(), "Idle");
}

TEST_F(AnimatorTest, AnyStateTransitionsAndPlay) {
    animator->AddState("Shake");
    animator->AddTransition(Animator::AnyState, "Move", "Shake");
    animator->Play("Enabled");
    EXPECT_EQ(animator->currentState(), "Enabled");
    animator->SetTrigger("Move");
    world.Step(0.25f);
    EXPECT_EQ(animator->currentState(), "Shake");
    world.Step(0.25f);
    // The step that enters Shake counts towards its time: 0.25 from that step plus 0.25 from this
    // one.
    EXPECT_NEAR(animator->stateTime(), 0.5f, 1e-5f);
}

TEST_F(AnimatorTest, UnknownNamesAreWarnedAndIgnored) {
    LogCapture log;
    animator->SetTrigger("EnableGfit");
    animator->Play("Nowhere");
    animator->AddTransition("Idle", "Go", "Nowhere");
    // Three bad calls give three messages, two warnings and one error, and none of them changes
    // the state.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(animator->currentState(), "Idle");
}

TEST_F(AnimatorTest, SwitchedOffItHoldsTriggersAndOnDisableItStartsAfresh) {
    animator->SetEnabled(false);
    animator->SetTrigger("EnableGift");
    world.Step(1.0f / 60);
    EXPECT_EQ(animator->currentState(), "Idle") << "a disabled animator does not run";
    animator->SetEnabled(true);
    world.Step(1.0f / 60);
    EXPECT_EQ(animator->currentState(), "Enabled");

    // With keepAnimatorStateOnDisable not yet set, deactivating the object drops Enabled and
    // returns to Idle at once, without a step.
    animator->gameObject()->SetActive(false);
    EXPECT_EQ(animator->currentState(), "Idle");

    animator->gameObject()->SetActive(true);
    animator->keepAnimatorStateOnDisable = true;
    // Leaves Idle first, so that a reset on disable would show.
    animator->Play("Enabled");
    animator->SetEnabled(false);
    EXPECT_EQ(animator->currentState(), "Enabled");
}

TEST_F(AnimatorTest, ACopyHasTheSameMachineInItsDefaultState) {
    animator->AddBool("Shown", true);
    // The current value now differs from the default of true, so the copy's value shows which of
    // the two it received.
    animator->SetBool("Shown", false);
    animator->Play("Enabled");
    auto* copy = Instantiate(animator->gameObject())->GetComponent<Animator>();
    EXPECT_EQ(copy->currentState(), "Idle");
    EXPECT_TRUE(copy->GetBool("Shown"));
    copy->SetTrigger("EnableGift");
    world.Step(1.0f / 60);
    // The copy moves through its own copied transition; the original was already in Enabled
    // through Play.
    EXPECT_EQ(copy->currentState(), "Enabled");
    EXPECT_EQ(animator->currentState(), "Enabled");
}

}  // namespace
