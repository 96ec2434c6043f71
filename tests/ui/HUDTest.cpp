/*
 * Tests the in-game display: the rounding of its numbers, the distance and speed texts, and the
 * tweens that move, fade and scale its parts. The fixture builds the display by hand beside an
 * inactive game manager whose level and player fields serve as input. Tests write those fields,
 * step the world and read the texts, positions and alpha.
 */
#include "flow/GameManager.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/io/Application.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player/PlayerControl.h"
#include "support/AllocationProbe.h"
#include "ui/HUD.h"
#include "world/LevelManager.h"

#include <gtest/gtest.h>

#include <string>

using namespace Engine;
using namespace Quillfen::Vorlane;

TEST(HUDNumbers, RoundToOneDecimalWithTiesToEvenInShortestForm) {
    const struct {
        double value;
        // Counted in tenths, 12.25 lies midway between 122 and 123 and goes to the even 122, while
        // 12.35 goes to 124. Values that round to zero lose their sign, so -0.04 gives 0 and not
        // -0. A whole result has no decimal part, and large values never switch to exponent form.
        const char* text;
    } cases[] = {{12.25, "12.2"}, {12.35, "12.4"}, {static_cast<double>(12.26f), "12.3"}, {30, "30"}, {17.5, "17.5"},
                 {0, "0"}, {0.04, "0"}, {-0.04, "0"}, {0.06, "0.1"}, {0.4, "0.4"}, {99.96, "100"}, {123.4, "123.4"},
                 {1234.5, "1234.5"},
                 // Plain digits at any magnitude, also where the rounding carries into a new digit.
                 {1e5, "100000"}, {99999.96, "100000"}, {1e7, "10000000"}, {9999999.96, "10000000"},
                 {1e9, "1000000000"}, {1e9 + 0.25, "1000000000.2"}, {static_cast<double>(1e9f), "1000000000"},
                 {static_cast<double>(3.4e38f), "339999995214436424907732413799364296704"}};
    for (const auto& c : cases) {
        std::string out;
        HUD::AppendRounded(out, c.value);
        EXPECT_EQ(out, c.text) << c.value;
    }
}

namespace {

// A HUD laid out as in the scene, with the game manager's scroller and player standing by (their
// objects inactive, so only their fields are used).
class HUDTest : public ::testing::Test {
protected:
    void SetUp() override {
        Application::ResetForTests();
        GameObject* standby = GameObject::Create("standby");
        // Deactivated before the components are added, so that they never become active in
        // between.
        standby->SetActive(false);
        level = standby->AddComponent<LevelManager>();
        player = standby->AddComponent<PlayerControl>();
        manager = standby->AddComponent<GameManager>();
        // The display gets its input through the manager, so both references must be set before
        // the first step.
        manager->levelManager = level;
        manager->player = player;
        manager->ClaimWorld();  // its object stays inactive

        GameObject* hudObject = GameObject::Create("HUD");
        hudObject->AddComponent<RectTransform>();
        hudObject->AddComponent<CanvasGroup>();
        distancePanel = Child(hudObject, "DistancePanel");
        distance = Child(distancePanel->gameObject(), "Distance")->gameObject()->AddComponent<Text>();
        speedPanel = Child(hudObject, "SpeedPanel");
        speed = Child(speedPanel->gameObject(), "Speed")->gameObject()->AddComponent<Text>();
        left = Child(hudObject, "LeftArrow");
        right = Child(hudObject, "RightArrow");
        left->gameObject()->AddComponent<Image>();
        right->gameObject()->AddComponent<Image>();
        // Added after its children. The test hands it no references, so the names and nesting
        // above must match what it looks for.
        hud = hudObject->AddComponent<HUD>();
        world.Step(kFrame);  // HUD start
    }
    void TearDown() override {
        // The platform flag is global, and the touch test turns it on; without this reset it would
        // carry over into the next test.
        Application::ResetForTests();
    }

    static RectTransform* Child(GameObject* parent, const char* name) {
        return GameObject::Create(name, parent->transform())->AddComponent<RectTransform>();
    }
    void Run(float seconds) {
        // Adding 0.5 rounds to the nearest frame count. Plain truncation could turn 0.3 s, which
        // is 18 frames, into 17 when the division comes out slightly low.
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) world.Step(kFrame);
    }
    float Alpha() const { return hud->canvasGroup->alpha; }

    static constexpr float kFrame = 1.0f / 60;
    World world;
    LevelManager* level = nullptr;
    PlayerControl* player = nullptr;
    GameManager* manager = nullptr;
    HUD* hud = nullptr;
    RectTransform* distancePanel = nullptr;
    RectTransform* speedPanel = nullptr;
    RectTransform* left = nullptr;
    RectTransform* right = nullptr;
    Text* distance = nullptr;
    Text* speed = nullptr;
};

void ExpectAt(const RectTransform* r, Vector2 at) {
    EXPECT_NEAR(r->anchoredPosition().x, at.x, 1e-3f);
    EXPECT_NEAR(r->anchoredPosition().y, at.y, 1e-3f);
}

}  // namespace

TEST_F(HUDTest, StartsInvisibleAndRefreshesItsTextsEveryFrameWithoutAllocating) {
    EXPECT_EQ(Alpha(), 0);
    level->zOffset = 12.25f;
    player->crashed = true;  // a standing vehicle has speed 0
    world.Step(kFrame);
    EXPECT_EQ(distance->text, "12.2m");
    EXPECT_EQ(speed->text, "0m/s");

    level->zOffset = 12.26f;
    const uint64_t before = AllocationProbe::Count();
    // Called directly so that the probe measures this update alone and not the rest of a world
    // step. The text has to change from 12.2m to 12.3m, so the case covers a real rewrite.
    hud->Update();
    EXPECT_EQ(AllocationProbe::Count(), before);
    EXPECT_EQ(distance->text, "12.3m");
}

TEST_F(HUDTest, ShowOnTheDesktopSlidesThePanelsInAndDropsTheArrows) {
    hud->Show();
    // Checked before any frame has run: without start values set inside Show, the panels would be
    // seen at their old place for a frame.
    ExpectAt(distancePanel, {-80, 0});  // start values written at once
    ExpectAt(speedPanel, {80, 0});
    EXPECT_FALSE(left->gameObject()->activeSelf());
    EXPECT_FALSE(right->gameObject()->activeSelf());
    Run(0.5f);
    ExpectAt(distancePanel, {0, 0});
    ExpectAt(speedPanel, {0, 0});
    EXPECT_FLOAT_EQ(Alpha(), 1);

    hud->Hide();
    Run(0.5f);
    EXPECT_FLOAT_EQ(Alpha(), 0);
    // Hiding runs the same path backwards, so the panels end where Show starts them.
    ExpectAt(distancePanel, {-80, 0});
    ExpectAt(speedPanel, {80, 0});
    level->zOffset = 40;
    world.Step(kFrame);
    EXPECT_EQ(distance->text, "40m");  // still updated while invisible
}

TEST_F(HUDTest, TouchHintsSlideOutwardThenPuffAwayAfterTheirTime) {
    Application::SetMobilePlatform(true);
    player->inputMode = MobileInputMode::Touch;
    hud->Show();
    // Both arrows stay active on a mobile platform with touch input; on the desktop Show
    // deactivates them.
    ExpectAt(left, {0, 180});
    EXPECT_EQ(left->gameObject()->GetComponent<Image>()->color, Color::white());
    Run(0.3f);
    ExpectAt(left, {0, 180});  // held by the delay
    Run(2.35f);                // 2.6 s in, and a frame or two for the float clock
    // The arrows mirror each other: the left one moves from 0 to 150, the right one ends at -150,
    // and the height of 180 stays.
    ExpectAt(left, {150, 180});
    ExpectAt(right, {-150, 180});
    for (const RectTransform* arrow : {left, right}) {
        EXPECT_NEAR(arrow->transform()->localScale().x, 2, 1e-3f);
        // The colour ends as transparent black, so the tint fades together with the alpha.
        EXPECT_EQ(arrow->gameObject()->GetComponent<Image>()->color, (Color{0, 0, 0, 0}));
    }
}

TEST_F(HUDTest, TweensStandStillWhilePaused) {
    hud->Show();
    Time::SetTimeScale(0);
    // 60 frames pass at time scale 0 and the alpha does not move. The tween is kept, not dropped,
    // and finishes in 0.5 s once time runs again.
    Run(1);
    EXPECT_FLOAT_EQ(Alpha(), 0);
    Time::SetTimeScale(1);
    Run(0.5f);
    EXPECT_FLOAT_EQ(Alpha(), 1);
}

TEST_F(HUDTest, NewRecordKickReturnsTheDistanceTextToItsScale) {
    // A scale other than 1 shows that the kick returns to the text's own scale and not to a fixed
    // one.
    distance->transform()->SetLocalScale({1.2f, 1.2f, 1.2f});
    hud->OnNewRecord();
    Run(0.15f);
    EXPECT_GT(distance->transform()->localScale().x, 1.4f);
    Run(0.4f);
    EXPECT_FLOAT_EQ(distance->transform()->localScale().x, 1.2f);
}
