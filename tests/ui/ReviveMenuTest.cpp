/*
 * Checks the revive offer's countdown, its price button and the objects it hides, on the screen as
 * the scene builder makes it. SetUp prepares the store, then builds the world, the gems manager
 * and the menus, and takes the screen by name from the menu system, through which the tests show
 * and leave it. The static canRevive flag tells them how the offer ended: it turns false when the
 * time runs out and stays true when ExitAll takes the screen away. A test that lets the time run
 * out must set the flag again before the next showing.
 */
#include "ui/ReviveMenu.h"

#include "../progression/StoreFixture.h"
#include "flow/GameManager.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progression/GemsManager.h"
#include "progression/PlayerPrefsG.h"
#include "scene/MenuSceneBuilder.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace Quillfen::Vorlane;

constexpr float kFrame = 1.0f / 60;

// The screen as the scene builds it, without a game manager: nothing here ends a run.
class ReviveMenuTest : public ProgressionTests::StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        world = std::make_unique<Engine::World>();
        Engine::Transform* canvas = MenuSceneBuilder::BuildCanvas()->transform();
        Engine::GameObject::Create("GemsManager")->AddComponent<GemsManager>();
        menus = MenuSceneBuilder::BuildMenus(canvas).system;
        // A missing name and a screen of another type both give null here. The fatal assertion
        // that follows then keeps the test body from running.
        screen = dynamic_cast<ReviveMenu*>(menus->GetScreen("ReviveMenu"));
        ASSERT_NE(screen, nullptr);
        // The menu system starts on this frame and hides its screens, so each test begins with the
        // offer off screen.
        world->Step(kFrame);
    }
    void TearDown() override {
        // The world goes before the store fixture is torn down, so its objects do not outlive the
        // store. A plain member would last until the fixture's own destruction, hence the
        // unique_ptr.
        world.reset();
        StoreFixture::TearDown();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world->Step(kFrame);
    }
    // The path has to exist in the built screen, since the helpers below use the result directly.
    Engine::Transform* Part(const char* path) const { return screen->transform()->Find(path); }
    float BarWidth() const { return Part("Panel/BarFill")->gameObject()->GetComponent<Engine::RectTransform>()->rect().width; }
    Engine::Button* Button(const char* path) const { return Part(path)->gameObject()->GetComponent<Engine::Button>(); }
    Engine::Text* GemsText() const { return Part("Panel/GemsContinueButton/GemsText")->gameObject()->GetComponent<Engine::Text>(); }

    // Frames until the screen has closed itself, at most `limit`.
    int FramesUntilClosed(int limit) {
        // Counting from 1 makes the result the number of frames stepped, including the one that
        // closed the offer.
        for (int i = 1; i <= limit; ++i) {
            world->Step(kFrame);
            if (!GameManager::canRevive()) return i;
        }
        return -1;
    }

    std::unique_ptr<Engine::World> world;
    MenuSystem* menus = nullptr;
    ReviveMenu* screen = nullptr;
};

TEST_F(ReviveMenuTest, TheBarRunsDownOverFiveSecondsAndThenTheOfferEnds) {
    const float full = screen->barWidth;
    ASSERT_GT(full, 0);
    menus->ShowScreen(screen, 0.5f, nullptr);
    EXPECT_EQ(screen->timer, ReviveMenu::COUNTDOWN);
    // 150 frames are 2.5 s, half of the countdown, so half of the bar is left.
    Frames(150);
    EXPECT_NEAR(BarWidth(), full / 2, full * 1e-4f);
    EXPECT_TRUE(GameManager::canRevive());
    EXPECT_EQ(FramesUntilClosed(200), 150);  // the frame at which 5 s have gone by
    EXPECT_EQ(screen->timer, -10);
    EXPECT_EQ(menus->CurrentScreen(), nullptr);
    Frames(31);
    EXPECT_FALSE(screen->gameObject()->activeSelf());  // faded out

    // Shown again, it counts from the start.
    GameManager::canRevive(true);
    menus->ShowScreen(screen, 0.5f, nullptr);
    EXPECT_EQ(screen->timer, ReviveMenu::COUNTDOWN);
    EXPECT_EQ(FramesUntilClosed(400), 300);
}

TEST_F(ReviveMenuTest, TheTimerSpeedScalesTheCountdown) {
    menus->ShowScreen(screen, 0.5f, nullptr);
    screen->SetTimerSpeed(0);
    // 10 s, twice the whole countdown, pass without using up any of it.
    Frames(600);
    EXPECT_EQ(BarWidth(), screen->barWidth);
    EXPECT_TRUE(GameManager::canRevive());
    screen->SetTimerSpeed(2);
    EXPECT_EQ(FramesUntilClosed(400), 150);  // 2.5 s
}

TEST_F(ReviveMenuTest, AScreenThatLeavesStopsCounting) {
    menus->ShowScreen(screen, 0.5f, nullptr);
    Frames(290);  // a sixth of a second left
    menus->ExitAll(0.5f, nullptr);  // what a chosen revive does
    const float left = screen->timer;
    // Only 10 more frames would have ended the offer, so 60 are plenty to show that the countdown
    // has stopped.
    Frames(60);
    EXPECT_TRUE(GameManager::canRevive());
    EXPECT_EQ(screen->timer, left);
    EXPECT_FALSE(screen->gameObject()->activeSelf());
}

TEST_F(ReviveMenuTest, TheGemsButtonShowsThePriceAndWhetherItIsAffordable) {
    struct Case {
        int gems;
        bool affordable;
    };
    // 4 and 5 lie on either side of the price of 5, so having exactly the price must be enough.
    for (const Case c : {Case{0, false}, Case{4, false}, Case{5, true}, Case{40, true}}) {
        SCOPED_TRACE(c.gems);
        PlayerPrefsG::SetInt(GemsManager::GEMS_KEY, c.gems);
        screen->RefreshReviveButtons();
        EXPECT_EQ(Button("Panel/GemsContinueButton")->interactable, c.affordable);
        EXPECT_EQ(GemsText()->text, "5");  // no revive taken yet
        EXPECT_EQ(GemsText()->color.a, c.affordable ? 1.0f : 0.5f);
        // Only the alpha marks the price as out of reach; the red channel stays full.
        EXPECT_EQ(GemsText()->color.r, 1.0f);
    }
}

TEST_F(ReviveMenuTest, HiddenObjectsAreOffExactlyWhileTheScreenIsOn) {
    Engine::GameObject* pause = Engine::GameObject::Create("PauseButton");
    Engine::GameObject* distance = Engine::GameObject::Create("Distance");
    screen->shouldHideObjects = {pause, distance};
    menus->ShowScreen(screen, 0.5f, nullptr);
    EXPECT_FALSE(pause->activeSelf());
    EXPECT_FALSE(distance->activeSelf());
    Frames(20);
    menus->ExitAll(0.5f, nullptr);
    // The hide begins 20 frames into the fade-in and still takes its full 30 frames. One frame
    // before the end the screen is on and the hidden objects are off; two frames after it both
    // have changed over.
    Frames(29);
    EXPECT_TRUE(screen->gameObject()->activeSelf());
    EXPECT_FALSE(pause->activeSelf());
    Frames(3);
    EXPECT_FALSE(screen->gameObject()->activeSelf());
    EXPECT_TRUE(pause->activeSelf());
    EXPECT_TRUE(distance->activeSelf());
}

}  // namespace
