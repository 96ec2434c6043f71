/*
 * Checks how the menu system registers screens by name, moves between them and keeps its history.
 * The recording screens log each Show and Hide before passing it on to the real screen, so a test
 * can compare the requests with the alpha and active state they lead to. A test usually calls
 * Navigate to reach a known history with empty logs, makes one move and then steps the world. At
 * 1/64 s a frame a 0.5 s fade lasts 32 frames, which lets the frame counts pin the moment one
 * screen gives way to the next.
 */
#include "MenuTestScene.h"

#include "platform/io/LogCapture.h"

#include <gtest/gtest.h>

namespace {

using namespace MenuTestScene;
using Call = RecordingScreen::Call;
using Calls = std::vector<Call>;
constexpr TransitionDirection kForward = TransitionDirection::Forward;
constexpr TransitionDirection kBack = TransitionDirection::Back;

// Three screens registered by a menu system that has started (so all of them are hidden).
class MenuSystemTest : public Fixture {
protected:
    // Members are initialised in the order of declaration, after the base class with its world.
    // The screens must therefore stay above the menu system, which registers what it finds when it
    // is created.
    RecordingScreen* a = MakeScreen("MainMenu");
    RecordingScreen* b = MakeScreen("RestartMenu");
    RecordingScreen* c = MakeScreen("CoinsMenu");
    MenuSystem* menus = Engine::GameObject::Create("MenuSystem")->AddComponent<MenuSystem>();

    void SetUp() override { Frames(1); }

    // Shows the screens one after the other, each fully, and forgets the calls that took.
    void Navigate(std::initializer_list<RecordingScreen*> screens) {
        for (RecordingScreen* s : screens) {
            menus->ShowScreen(s, 0.5f, nullptr);
            // 64 frames are 1 s, enough for the 0.5 s hide of the screen before and the 0.5 s show
            // of this one.
            Frames(64);
        }
        // All three are cleared, not just the last, since moving on also logs a Hide on the screen
        // being left.
        for (RecordingScreen* s : {a, b, c}) s->calls.clear();
    }
    size_t History() const { return menus->screenHistory.size(); }
};

class MenuRegistrationTest : public Fixture {};

TEST_F(MenuRegistrationTest, RegistersActiveScreensByNameAndHidesAllButTheCurrentAtStart) {
    RecordingScreen* first = MakeScreen("MainMenu");
    RecordingScreen* restart = MakeScreen("RestartMenu");
    RecordingScreen* pause = MakeScreen("PauseMenu");
    // Switched off before the menu system exists, because registration happens on its creation.
    pause->gameObject()->SetActive(false);
    RecordingScreen* duplicate = MakeScreen("MainMenu");
    RecordingScreen* coins = MakeScreen("CoinsMenu");
    auto* menus = Engine::GameObject::Create("MenuSystem")->AddComponent<MenuSystem>();

    // Of the five screens made, the inactive one is left out and the two named MainMenu share an
    // entry, which leaves 3.
    EXPECT_EQ(menus->screens.size(), 3u) << "an inactive screen is not registered";
    EXPECT_EQ(menus->GetScreen("MainMenu"), duplicate) << "a later screen of the same name replaces the earlier";
    EXPECT_EQ(menus->GetScreen("RestartMenu"), restart);
    EXPECT_EQ(menus->GetScreen("CoinsMenu"), coins);

    menus->ShowScreen(restart, 0, nullptr);  // before the menu system starts
    Frames(1);
    EXPECT_TRUE(restart->active());
    // The replaced screen must be hidden too, although its name now leads to the duplicate.
    for (RecordingScreen* s : {first, duplicate, coins}) EXPECT_FALSE(s->active()) << s->gameObject()->name;
}

TEST_F(MenuSystemTest, AnUnregisteredNameIsALoggedErrorAndNoScreen) {
    Engine::LogCapture log;
    EXPECT_EQ(menus->GetScreen("PauseMenu"), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "PauseMenu"));
}

TEST_F(MenuSystemTest, ShowingNoScreenWarnsAndChangesNothing) {
    Navigate({a});
    // Created after Navigate, so that the single line expected below can only come from the null
    // request.
    Engine::LogCapture log;
    bool called = false;
    menus->ShowScreen(nullptr, 0.5f, [&] { called = true; });
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, Engine::LogLevel::Warning);
    EXPECT_EQ(log.Lines()[0].message, "Attempting to show null Menu Screen");
    EXPECT_EQ(History(), 1u);
    // A whole second passes, longer than the fade asked for, so a callback that was merely delayed
    // would be caught as well.
    Frames(64);
    EXPECT_FALSE(called);
    EXPECT_TRUE(a->calls.empty());
}

TEST_F(MenuSystemTest, ShowScreenWithNoHistoryShowsAtOnce) {
    bool shown = false;
    menus->ShowScreen(a, 0.5f, [&] { shown = true; });
    EXPECT_EQ(menus->CurrentScreen(), a);
    EXPECT_TRUE(a->active());
    EXPECT_EQ(a->calls, (Calls{{"Show", 0.5f, kForward}}));
    // 32 frames of 1/64 s add up to 0.5 without rounding, hence the tight tolerance.
    EXPECT_NEAR(SecondsUntil([&] { return shown; }), 0.5, 1e-6);
    EXPECT_EQ(a->alpha(), 1);
}

TEST_F(MenuSystemTest, ShowScreenHidesTheCurrentOneFirstThenShowsTheNext) {
    Navigate({a});
    bool shown = false;
    menus->ShowScreen(b, 0.5f, [&] { shown = true; });
    EXPECT_EQ(History(), 2u) << "the history changes at once";
    EXPECT_EQ(menus->CurrentScreen(), b);
    EXPECT_EQ(a->calls, (Calls{{"Hide", 0.5f, kForward}}));

    // 31 frames are 0.484 s, one short of the full fade. The 32nd frame both switches the old
    // screen off and asks the next one to show.
    Frames(31);
    EXPECT_TRUE(a->active());
    EXPECT_GT(a->alpha(), 0);
    EXPECT_TRUE(b->calls.empty()) << "the next screen waits for the old one to be gone";
    EXPECT_FALSE(b->active());
    Frames(1);
    EXPECT_FALSE(a->active());
    EXPECT_EQ(b->calls, (Calls{{"Show", 0.5f, kForward}}));
    EXPECT_TRUE(b->active());
    EXPECT_FALSE(shown);
    // The cross-over takes two fades in all.
    EXPECT_NEAR(SecondsUntil([&] { return shown; }), 0.5, 1.5 * kDt);
    EXPECT_EQ(b->alpha(), 1);
}

TEST_F(MenuSystemTest, ShowingTheCurrentScreenAgainPushesItTwice) {
    Navigate({a});
    menus->ShowScreen(a, 0.5f, nullptr);
    EXPECT_EQ(History(), 2u);
    Frames(64);
    EXPECT_EQ(a->calls, (Calls{{"Hide", 0.5f, kForward}, {"Show", 0.5f, kForward}}));
    EXPECT_EQ(a->alpha(), 1);

    // The entry below the top is the same screen, so one object is hidden and then shown again. It
    // must end up visible, with one entry left.
    menus->GoBack(0.5f, nullptr);
    Frames(64);
    EXPECT_EQ(History(), 1u);
    EXPECT_EQ(menus->CurrentScreen(), a);
    EXPECT_TRUE(a->active());
    EXPECT_EQ(a->alpha(), 1);
}

TEST_F(MenuSystemTest, GoBackWithOneScreenHidesItAndEmptiesTheHistory) {
    Navigate({a});
    bool called = false;
    menus->GoBack(0.5f, [&] {
        called = true;
        EXPECT_FALSE(a->active()) << "the callback follows the hide";
    });
    // The history is already empty when GoBack returns, while the screen still has its fade ahead
    // of it.
    EXPECT_EQ(History(), 0u);
    EXPECT_EQ(menus->CurrentScreen(), nullptr);
    EXPECT_EQ(a->calls, (Calls{{"Hide", 0.5f, kBack}}));
    EXPECT_NEAR(SecondsUntil([&] { return called; }), 0.5, 1e-6);
}

TEST_F(MenuSystemTest, GoBackWithTwoScreensHidesTheTopThenShowsTheOneBelow) {
    Navigate({a, b});
    bool called = false;
    menus->GoBack(0.5f, [&] { called = true; });
    EXPECT_EQ(menus->CurrentScreen(), a);
    EXPECT_EQ(b->calls, (Calls{{"Hide", 0.5f, kBack}}));
    EXPECT_TRUE(a->calls.empty());
    Frames(32);
    EXPECT_FALSE(b->active());
    // The lower screen is told Back as well, which lets a screen tell a return from a fresh entry.
    EXPECT_EQ(a->calls, (Calls{{"Show", 0.5f, kBack}}));
    EXPECT_FALSE(called);
    EXPECT_NEAR(SecondsUntil([&] { return called; }), 0.5, 1.5 * kDt);
    EXPECT_EQ(a->alpha(), 1) << "the callback runs once the lower screen has fully appeared";
}

TEST_F(MenuSystemTest, ExitAllHidesOnlyTheTopScreenAndForgetsTheHistory) {
    Navigate({a, b, c});
    bool called = false;
    menus->ExitAll(0.5f, [&] { called = true; });
    EXPECT_EQ(History(), 0u);
    // One Hide is enough, as the two screens below were already hidden when the next one replaced
    // them.
    EXPECT_EQ(c->calls, (Calls{{"Hide", 0.5f, kBack}}));
    Frames(32);
    EXPECT_TRUE(called);
    EXPECT_FALSE(c->active());
    for (RecordingScreen* below : {a, b}) {
        EXPECT_TRUE(below->calls.empty());
        EXPECT_FALSE(below->active());
    }
}

TEST_F(MenuSystemTest, ExitAllWhoseCallbackNavigatesKeepsTheNewScreen) {
    Navigate({a, b});
    // With a zero fade the callback runs inside ExitAll, so no frame is stepped before the checks.
    // The history has to be cleared before the callback: cleared afterwards, it would lose the
    // screen just pushed.
    menus->ExitAll(0, [&] { menus->ShowScreen(c, 0, nullptr); });
    EXPECT_EQ(menus->CurrentScreen(), c);
    EXPECT_EQ(History(), 1u);
}

TEST_F(MenuSystemTest, BackAndExitOnAnEmptyHistoryDoNothing) {
    bool called = false;
    menus->GoBack(0.5f, [&] { called = true; });
    menus->ExitAll(0.5f, [&] { called = true; });
    Frames(64);
    EXPECT_FALSE(called);
    for (RecordingScreen* s : {a, b, c}) EXPECT_TRUE(s->calls.empty());
}

}  // namespace
