/*
 * Drives the game-over screen frame by frame and reads back its texts, alphas and bar width. SetUp
 * puts a level manager and a game manager on an inactive object; a test then builds the screen,
 * sets the run's distance in zOffset and the record through RecordDistance, calls Show and runs
 * the world until the counters should have finished. A record above the run's distance leads to
 * the ordinary half of the screen, an equal one to the new-record half. PlayerPrefs are reset
 * before and after each test, so nothing stored there carries over.
 */
#include "flow/GameManager.h"
#include "platform/core/World.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progression/ProgressManager.h"
#include "ui/RestartMenu.h"
#include "world/LevelManager.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

using namespace Engine;
using namespace Quillfen::Vorlane;

namespace {

// The game-over screen laid out with the paths it looks up, over a game manager whose scroller holds
// the run's distance (their objects inactive: only fields are used).
class RestartMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerPrefs::ResetForTests();
        GameObject* standby = GameObject::Create("standby");
        // Switched off before the components go on, so that they are added to an object that is
        // already inactive.
        standby->SetActive(false);
        level = standby->AddComponent<LevelManager>();
        manager = standby->AddComponent<GameManager>();
        manager->levelManager = level;
        manager->ClaimWorld();  // its object stays inactive
    }
    void TearDown() override {
        PlayerPrefs::ResetForTests();
    }

    // Each call makes a further screen and points the fixture's fields at its parts, so after a
    // second Build they no longer refer to the first.
    RestartMenu* Build(AdvertMode mode = AdvertMode::WatchToContinue) {
        manager->advertMode = mode;
        GameObject* screen = GameObject::Create("RestartMenu");
        screen->SetActive(false);  // created when first shown, as menus are
        screen->AddComponent<RectTransform>();
        screen->AddComponent<CanvasGroup>();
        GameObject* panel = Node(screen, "Panel");
        GameObject* normal = Node(panel, "NormalScreen");
        normal->AddComponent<CanvasGroup>();
        distanceText = Node(normal, "DistanceMeters")->AddComponent<Text>();
        recordText = Node(normal, "RecordMeters")->AddComponent<Text>();
        GameObject* fresh = Node(panel, "NewRecordScreen");
        fresh->AddComponent<CanvasGroup>();
        newRecordText = Node(fresh, "NewRecordMeters")->AddComponent<Text>();
        percentageText = Node(panel, "PercentageText")->AddComponent<Text>();
        levelText = Node(Node(panel, "Level"), "LevelText")->AddComponent<Text>();
        GameObject* bar = Node(panel, "BarFill");
        bar->AddComponent<Image>();
        barRect = bar->GetComponent<RectTransform>();
        barRect->SetSizeDelta({600, 40});
        video = Node(screen, "VideoContinueButton");
        // The menu goes on once its whole tree is in place, and the object is activated last. On
        // creation it looks its parts up by path and takes the bar's full width, 600 here, so a
        // part added later would be missed.
        auto* menu = screen->AddComponent<RestartMenu>();
        screen->SetActive(true);
        return menu;
    }
    // Creates a named child for the menu's path lookup. Nested calls give deeper paths, such as
    // Panel/Level/LevelText.
    static GameObject* Node(GameObject* parent, const char* name) {
        GameObject* go = GameObject::Create(name, parent->transform());
        go->AddComponent<RectTransform>();
        return go;
    }
    void Run(float seconds) {
        // Adding 0.5 rounds to the nearest frame, so a quotient that falls just below a whole
        // number does not lose one: 0.2 s gives 12 frames.
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) world.Step(kFrame);
    }
    static float Width(const RectTransform* r) { return r->rect().width; }

    static constexpr float kFrame = 1.0f / 60;
    // Exists from the fixture's construction until after TearDown, so SetUp can already create
    // objects in it. The pointers below refer to objects of this world, and the fixture does not
    // delete them.
    World world;
    LevelManager* level = nullptr;
    GameManager* manager = nullptr;
    Text* distanceText = nullptr;
    Text* recordText = nullptr;
    Text* newRecordText = nullptr;
    Text* percentageText = nullptr;
    Text* levelText = nullptr;
    RectTransform* barRect = nullptr;
    GameObject* video = nullptr;
};

}  // namespace

TEST_F(RestartMenuTest, AnOrdinaryRunCountsDistanceAndRecordOnTheirOwnClocks) {
    RestartMenu* menu = Build();
    EXPECT_FLOAT_EQ(menu->barWidth, 600);
    // Below the record of 500, which makes this an ordinary run.
    level->zOffset = 350.2f;
    GameManager::RecordDistance(500);
    menu->Show(0.5f, TransitionDirection::Forward, {});
    EXPECT_EQ(menu->normalScreen->alpha, 1);
    EXPECT_EQ(menu->newRecordScreen->alpha, 0);
    EXPECT_EQ(distanceText->text, "0m");
    EXPECT_EQ(recordText->text, "0m");
    Run(0.2f);
    EXPECT_EQ(distanceText->text, "0m");  // still held by its delay
    // 0.7 s in all: the distance has finished while the record is still counting, which shows that
    // the two do not share a clock. The record is done by 1 s.
    Run(0.5f);
    EXPECT_EQ(distanceText->text, "351m");  // whole metres, rounded up
    EXPECT_NE(recordText->text, "500m");
    Run(0.3f);
    EXPECT_EQ(recordText->text, "500m");
    EXPECT_EQ(newRecordText->text, "");
}

TEST_F(RestartMenuTest, ARecordRunShowsOnlyTheNewRecordScreen) {
    RestartMenu* menu = Build();
    // The run's distance equals the record, as it does once a run has set it, so equality must
    // count as a new record.
    level->zOffset = 812.5f;
    GameManager::RecordDistance(812.5f);
    menu->Show(0.5f, TransitionDirection::Forward, {});
    EXPECT_EQ(menu->normalScreen->alpha, 0);
    EXPECT_EQ(menu->newRecordScreen->alpha, 1);
    Run(0.8f);
    EXPECT_EQ(newRecordText->text, "813m");
    EXPECT_EQ(distanceText->text, "");
    EXPECT_EQ(recordText->text, "");
}

// Whole metres rounded up, in plain digits however far the run went.
TEST_F(RestartMenuTest, MetresAreWholeNumbersInPlainDigitsAtAnyDistance) {
    // 1e19 is too large for a signed 64-bit integer and 3.4e38 for an unsigned one, so the text
    // cannot be made by way of either. The digits expected are those of the nearest float, which
    // for 1e19 is 9999999980506447872.
    const struct {
        float distance;
        const char* text;
    } cases[] = {{0, "0m"},
                 {0.4f, "1m"},
                 {123.4f, "124m"},
                 {1e5f, "100000m"},
                 {99999.2f, "100000m"},
                 {1e7f, "10000000m"},
                 {1e9f, "1000000000m"},
                 {1e19f, "9999999980506447872m"},
                 {3.4e38f, "339999995214436424907732413799364296704m"}};
    RestartMenu* menu = Build();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        level->zOffset = c.distance;
        GameManager::RecordDistance(c.distance);
        menu->Show(0.5f, TransitionDirection::Forward, {});
        Run(0.8f);
        EXPECT_EQ(newRecordText->text, c.text);
    }
}

TEST_F(RestartMenuTest, ThePercentageRunsWithTwoDecimalsAndTheBarFollows) {
    RestartMenu* menu = Build();
    // Two distances are entered so that the old and the current percentage differ. If they were
    // equal, the bar would have nothing to run through, which the assertion below rules out.
    ProgressManager::totalDistance(1.0f);
    ProgressManager::totalDistance(2.0f);
    const float from = ProgressManager::oldProgressPercentage();
    const float to = ProgressManager::currentProgressPercentage();
    ASSERT_NE(from, to);
    level->zOffset = 10;
    GameManager::RecordDistance(20);
    menu->Show(0.5f, TransitionDirection::Forward, {});
    Run(1.0f);
    // A reference to the live text, not a copy, so it has to be checked before the world is
    // stepped again.
    const std::string& mid = percentageText->text;
    // Fatal on failure, because the index size - 4 below would wrap round on a shorter text. In
    // "12.34%" the size is 6 and the point is at index 2.
    ASSERT_GE(mid.size(), 4u);
    EXPECT_EQ(mid.back(), '%');
    EXPECT_EQ(mid[mid.size() - 4], '.');  // exactly two decimals
    Run(2.2f);
    EXPECT_EQ(percentageText->text, fmt::format("{:.2f}%", to));
    // The width is the same share of the full 600 as the text shows: 25 % would be 150.
    EXPECT_NEAR(Width(barRect), 600 * to / 100, 1e-2f);
    EXPECT_EQ(levelText->text, std::to_string(ProgressManager::currentLevel()));
}

TEST_F(RestartMenuTest, EnteringBackwardsOnlyRefreshesTheLevel) {
    RestartMenu* menu = Build();
    level->zOffset = 100;
    GameManager::RecordDistance(300);
    menu->Show(0, TransitionDirection::Back, {});
    // Longer than the 1 s in which an ordinary run finishes both counters, so an empty text means
    // they never started.
    Run(1.5f);
    EXPECT_EQ(distanceText->text, "");
    EXPECT_EQ(percentageText->text, "");
    EXPECT_EQ(levelText->text, std::to_string(ProgressManager::currentLevel()));
}

TEST_F(RestartMenuTest, ThePendingSecondBarRunStartsOnTheNextFrame) {
    RestartMenu* menu = Build();
    levelText->text = std::to_string(ProgressManager::currentLevel());
    // Show is not called here: the flag alone starts the bar's run, and the next frame clears it
    // again.
    ProgressManager::ShouldContinueProgrees(true);
    world.Step(kFrame);
    EXPECT_FALSE(ProgressManager::ShouldContinueProgrees());
    Run(3.3f);
    EXPECT_EQ(percentageText->text, fmt::format("{:.2f}%", ProgressManager::currentProgressPercentage()));
    (void)menu;
}

TEST_F(RestartMenuTest, TheVideoContinueButtonStaysOnlyForWatchToContinue) {
    Build(AdvertMode::WatchToContinue);
    EXPECT_TRUE(video->activeSelf());
    // This second screen replaces the first in the video field, so the check below looks at the
    // new button.
    Build(AdvertMode::Simple);
    EXPECT_FALSE(video->activeSelf());
}
