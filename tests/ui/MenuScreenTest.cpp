/*
 * Checks how a menu screen shows and hides: its fade, the turn of its panel, its callback, its
 * child screens and the selected item. The tests build screens, start a transition with Show or
 * Hide, advance it with Frames or SecondsUntil, and compare alpha, rotation and the calls recorded
 * on children. A fade of 0.5 s is expected to finish on its 32nd frame. A newer transition
 * replaces a running one, whose callback is then never called.
 */
#include "MenuTestScene.h"

#include "platform/core/Time.h"
#include "platform/io/LogCapture.h"
#include "platform/ui/EventSystem.h"

#include <gtest/gtest.h>

namespace {

using namespace MenuTestScene;
using Engine::Vector3;

class MenuScreenTest : public Fixture {};

// Compares without tolerance, so a transition has to write its exact start and end angles and not
// merely come close. Each axis is checked by itself, so a failure tells which one is off.
void ExpectEuler(Engine::Transform* t, Vector3 expected) {
    const Vector3 e = t->localEulerAngles();
    EXPECT_EQ(e.x, expected.x);
    EXPECT_EQ(e.y, expected.y);
    EXPECT_EQ(e.z, expected.z);
}

TEST_F(MenuScreenTest, CreationFindsGroupAndPanelAndStartsInvisible) {
    RecordingScreen* screen = MakeScreen("Menu");
    EXPECT_EQ(screen->CanvasGroup(), screen->GetComponent<Engine::CanvasGroup>());
    EXPECT_EQ(screen->alpha(), 0);
}

TEST_F(MenuScreenTest, AScreenWithoutAGroupIsALoggedErrorButStillNavigates) {
    // Capturing starts before the component is added, because the error is logged on creation.
    Engine::LogCapture log;
    auto* screen = Engine::GameObject::Create("Broken")->AddComponent<MenuScreen>();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Broken"));
    bool hidden = false;
    screen->Show(0.5f, TransitionDirection::Forward, nullptr);
    Frames(32);
    screen->Hide(0.5f, TransitionDirection::Forward, [&] { hidden = true; });
    Frames(32);
    EXPECT_TRUE(hidden);
    EXPECT_FALSE(screen->gameObject()->activeSelf());
}

TEST_F(MenuScreenTest, PanelTurnsFromEdgeOnToFlatAndBackWhateverItsRotationWas) {
    RecordingScreen* screen = MakeScreen("Menu");
    Engine::Transform* panel = screen->panel();
    // A start rotation on three axes shows that Show replaces the whole rotation: y and z go from
    // 10 and 5 to 0.
    panel->SetLocalEulerAngles({30, 10, 5});

    screen->Show(0.5f, TransitionDirection::Forward, nullptr);
    ExpectEuler(panel, {90, 0, 0});  // the start is written at once
    // Halfway through, a linear run would stand at alpha 0.5 and 45 degrees. The bounds ask for
    // more progress than that, so both the fade and the turn have to be faster at first.
    Frames(16);
    EXPECT_GT(screen->alpha(), 0.5f);
    EXPECT_LT(screen->alpha(), 1);
    EXPECT_GT(panel->localEulerAngles().x, 0);
    EXPECT_LT(panel->localEulerAngles().x, 45);
    Frames(16);
    EXPECT_EQ(screen->alpha(), 1);
    ExpectEuler(panel, {0, 0, 0});

    screen->Hide(0.5f, TransitionDirection::Forward, nullptr);
    // The screen stays active through 31 of the 32 frames and is deactivated on the last one.
    Frames(31);
    EXPECT_TRUE(screen->active());
    Frames(1);
    EXPECT_FALSE(screen->active());
    EXPECT_EQ(screen->alpha(), 0);
    ExpectEuler(panel, {90, 0, 0});
}

TEST_F(MenuScreenTest, FadeZeroIsImmediateAndLeavesThePanelAlone) {
    RecordingScreen* screen = MakeScreen("Menu");
    Engine::Transform* panel = screen->panel();
    panel->SetLocalEulerAngles({20, 0, 0});
    int shown = 0, hidden = 0;

    // With fade 0 the callback runs inside Show, before it returns, and finds alpha already at 1.
    screen->Show(0, TransitionDirection::Forward, [&] {
        ++shown;
        EXPECT_EQ(screen->alpha(), 1);
    });
    EXPECT_EQ(shown, 1);
    EXPECT_NEAR(panel->localEulerAngles().x, 20, 1e-3f);

    screen->Hide(0, TransitionDirection::Back, [&] {
        ++hidden;
        EXPECT_FALSE(screen->active()) << "the callback runs after the deactivation";
    });
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(screen->alpha(), 0);
    EXPECT_FALSE(screen->active());
    // Longer than a 0.5 s fade, to catch a callback that would run a second time.
    Frames(40);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(hidden, 1);
}

TEST_F(MenuScreenTest, ShowDuringAHideCancelsItAndTheHideNeverCompletes) {
    RecordingScreen* screen = MakeScreen("Menu");
    screen->Show(0, TransitionDirection::Forward, nullptr);
    int hideCompleted = 0, showCompleted = 0;
    screen->Hide(0.5f, TransitionDirection::Forward, [&] { ++hideCompleted; });
    // Twelve of 32 frames, so the hide is interrupted with alpha strictly between 1 and 0.
    Frames(12);
    const float partway = screen->alpha();
    ASSERT_GT(partway, 0);
    ASSERT_LT(partway, 1);

    screen->Show(0.5f, TransitionDirection::Forward, [&] { ++showCompleted; });
    EXPECT_EQ(screen->alpha(), partway) << "the fade rises from where the hide left it";
    Frames(1);
    EXPECT_GT(screen->alpha(), partway);
    // Long enough for the new show to end, and for the old hide to have completed had it still
    // been running.
    Frames(60);
    EXPECT_EQ(hideCompleted, 0);
    EXPECT_EQ(showCompleted, 1);
    EXPECT_TRUE(screen->active());
    EXPECT_EQ(screen->alpha(), 1);
    ExpectEuler(screen->panel(), {0, 0, 0});
}

TEST_F(MenuScreenTest, HideDuringAShowCancelsTheShowsCallbackAndChildren) {
    RecordingScreen* screen = MakeScreen("Menu");
    RecordingScreen* child = MakeScreen("Child");
    // The child starts hidden, which also puts a first Hide with fade 0 into its record.
    child->Hide(0, TransitionDirection::Forward, nullptr);
    screen->children = {child};
    int showCompleted = 0;
    screen->Show(0.5f, TransitionDirection::Forward, [&] { ++showCompleted; });
    Frames(10);
    // The parent had not finished showing, so its child was never shown. The child still receives
    // the parent's Hide, and its record must contain no Show.
    screen->Hide(0.5f, TransitionDirection::Forward, nullptr);
    Frames(60);
    EXPECT_EQ(showCompleted, 0);
    EXPECT_FALSE(screen->active());
    EXPECT_FALSE(child->active());
    EXPECT_EQ(child->calls, (std::vector<RecordingScreen::Call>{{"Hide", 0, TransitionDirection::Forward},
                                                                 {"Hide", 0.5f, TransitionDirection::Forward}}));
}

TEST_F(MenuScreenTest, ChildrenAppearAfterTheParentAndDisappearWithIt) {
    RecordingScreen* parent = MakeScreen("Parent");
    RecordingScreen* first = MakeScreen("First");
    RecordingScreen* second = MakeScreen("Second", false);
    for (RecordingScreen* child : {first, second}) child->Hide(0, TransitionDirection::Forward, nullptr);
    parent->children = {first, second};

    struct Case {
        const char* name;
        float fade;
        int framesBeforeChildren;
    };
    // With fade 0 the children are shown within the parent's Show call, so there are no frames to
    // wait for. They take 0.5 s in both cases: showing passes on the direction but not the
    // parent's fade, while hiding passes on both.
    for (const Case& c : {Case{"animated", 0.5f, 32}, Case{"fade 0", 0, 0}}) {
        SCOPED_TRACE(c.name);
        // Clearing the records lets each case compare against its own Show and Hide alone.
        for (RecordingScreen* s : {first, second}) s->calls.clear();
        std::vector<std::string> order;
        parent->Show(c.fade, TransitionDirection::Back, [&] {
            order.push_back("callback");
            EXPECT_TRUE(first->calls.empty()) << "the callback runs before the children are shown";
        });
        if (c.framesBeforeChildren > 0) {
            Frames(c.framesBeforeChildren - 1);
            EXPECT_TRUE(first->calls.empty());
            EXPECT_FALSE(first->active());
            Frames(1);
        }
        EXPECT_EQ(parent->alpha(), 1);
        EXPECT_EQ(order, std::vector<std::string>{"callback"});
        const std::vector<RecordingScreen::Call> shown{{"Show", 0.5f, TransitionDirection::Back}};
        EXPECT_EQ(first->calls, shown);
        EXPECT_EQ(second->calls, shown);
        EXPECT_TRUE(first->active());
        EXPECT_LT(first->alpha(), 1) << "each child takes its own 0.5 s";
        Frames(32);
        EXPECT_EQ(first->alpha(), 1);
        EXPECT_EQ(second->alpha(), 1);

        parent->Hide(0.5f, TransitionDirection::Forward, nullptr);
        const std::vector<RecordingScreen::Call> hidden{{"Show", 0.5f, TransitionDirection::Back},
                                                        {"Hide", 0.5f, TransitionDirection::Forward}};
        EXPECT_EQ(first->calls, hidden) << "children are hidden at once, with the same fade and direction";
        EXPECT_EQ(second->calls, hidden);
        Frames(32);
        EXPECT_FALSE(first->active());
        EXPECT_FALSE(second->active());
        EXPECT_FALSE(parent->active());
    }
}

TEST_F(MenuScreenTest, TransitionsRunOnRealTimeWhileTheGameIsPaused) {
    RecordingScreen* screen = MakeScreen("Pause");
    // Fade 0 hides without stepping a frame, so the game is paused before any game time passes and
    // the last check can expect exactly 0.
    screen->Hide(0, TransitionDirection::Forward, nullptr);
    Engine::Time::SetTimeScale(0);
    int shown = 0;
    screen->Show(0.3f, TransitionDirection::Forward, [&] { ++shown; });
    EXPECT_NEAR(SecondsUntil([&] { return shown == 1; }), 0.3, kDt);
    EXPECT_EQ(screen->alpha(), 1);
    ExpectEuler(screen->panel(), {0, 0, 0});

    bool hidden = false;
    screen->Hide(0.3f, TransitionDirection::Forward, [&] { hidden = true; });
    EXPECT_NEAR(SecondsUntil([&] { return hidden; }), 0.3, kDt);
    EXPECT_FALSE(screen->active());
    EXPECT_EQ(Engine::Time::time(), 0) << "no game time passed";
}

TEST_F(MenuScreenTest, ShowingSelectsTheDefaultItemAtOnce) {
    RecordingScreen* screen = MakeScreen("Menu");
    Engine::GameObject* play = Engine::GameObject::Create("Play", screen->transform());
    screen->defaultUIItem = play;
    auto& selection = Engine::EventSystem::current();

    screen->Show(0.5f, TransitionDirection::Forward, nullptr);
    EXPECT_EQ(selection.currentSelectedGameObject(), play);

    // The selection is shared between screens, so showing this one has to remove the item chosen
    // by the first.
    RecordingScreen* empty = MakeScreen("Empty");
    empty->Show(0, TransitionDirection::Forward, nullptr);
    EXPECT_EQ(selection.currentSelectedGameObject(), nullptr) << "an empty default clears the selection";
}

TEST_F(MenuScreenTest, AScreenWithoutAPanelOnlyFades) {
    RecordingScreen* screen = MakeScreen("Plain", false);
    bool shown = false;
    // With no panel to turn, the fade and the callback must still complete within the same 32
    // frames.
    screen->Show(0.5f, TransitionDirection::Forward, [&] { shown = true; });
    Frames(32);
    EXPECT_TRUE(shown);
    EXPECT_EQ(screen->alpha(), 1);
}

}  // namespace
