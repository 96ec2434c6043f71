/*
 * Checks how distance run turns into levels, a progress percentage and gems. A total in kilometres
 * is put in the preferences, a manager is started on it, and GameOverWith adds a run given in
 * metres. A run that passes a milestone leaves a gain waiting, during which the finished level is
 * still shown, and stepping the world for five seconds pays it. The manager's getters are static,
 * so each test needs its world and a ProgressManager in it before it reads them.
 */
#include "progression/ProgressManager.h"

#include "platform/core/World.h"
#include "platform/io/LogCapture.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/ui/Sprite.h"
#include "progression/GemsManager.h"
#include "progression/StoreFixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <memory>

using Engine::GameObject;
using Engine::LogLevel;
using Engine::PlayerPrefs;
using Engine::World;

namespace {

constexpr float kFrame = 0.05f;

class ProgressManagerTest : public ProgressionTests::StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        world = std::make_unique<World>();
    }
    // The world goes first, so its components are destroyed while the preferences still point at
    // the temporary directory.
    void TearDown() override {
        world.reset();
        StoreFixture::TearDown();
    }

    // A new game whose earlier runs covered `km` in all.
    ProgressManager* StartWith(float km) {
        world = std::make_unique<World>();
        // Stored before Start, because tests read the level and percentage straight afterwards
        // without stepping the world.
        PlayerPrefs::SetFloat(ProgressManager::TOTAL_DISTANCE_KEY, km);
        return Start();
    }
    ProgressManager* Start() {
        GameObject::Create("GemsManager")->AddComponent<GemsManager>();
        ProgressManager* progress = GameObject::Create("ProgressManager")->AddComponent<ProgressManager>();
        levelListener = ProgressManager::OnLevelChanged().Subscribe([this] { ++levelChanges; });
        return progress;
    }
    void Seconds(float seconds) {
        // Rounded and not truncated, since 4.9 / 0.05 may come out slightly below 98 in floating
        // point and would lose a frame.
        for (int i = 0; i < static_cast<int>(std::lround(seconds / kFrame)); ++i) world->Step(kFrame);
    }
    // The default of -1 can't be mistaken for a stored distance, so a missing entry fails the
    // comparisons.
    static float StoredTotal() { return PlayerPrefs::GetFloat(ProgressManager::TOTAL_DISTANCE_KEY, -1); }

    std::unique_ptr<World> world;
    int levelChanges = 0;
    Engine::Subscription levelListener;
};

TEST_F(ProgressManagerTest, MilestonesGrowToTheirLimit) {
    Start();
    // The length of a level in kilometres grows by 10 from 15 and stops at 75, which level 7
    // reaches. The first seven add up to 315, so level 10 ends at 315 + 3 * 75 = 540.
    const float milestones[] = {15, 25, 35, 45, 55, 65, 75, 75, 75, 75};
    for (int level = 1; level <= 10; ++level) EXPECT_EQ(ProgressManager::MilstoneForLevel(level), milestones[level - 1]);
    // Levels below 1 have no length and end at zero.
    EXPECT_EQ(ProgressManager::TotalDistanceForLevel(-3), 0);
    EXPECT_EQ(ProgressManager::TotalDistanceForLevel(0), 0);
    EXPECT_EQ(ProgressManager::TotalDistanceForLevel(1), 15);
    EXPECT_EQ(ProgressManager::TotalDistanceForLevel(2), 40);
    EXPECT_EQ(ProgressManager::TotalDistanceForLevel(7), 315);
    EXPECT_EQ(ProgressManager::TotalDistanceForLevel(10), 540);
    EXPECT_EQ(ProgressManager::TotalDistanceForLevel(1007), 75315);
}

TEST_F(ProgressManagerTest, FreshPlayerIsAtTheStartOfLevelOne) {
    Start();
    EXPECT_EQ(ProgressManager::currentLevel(), 1);
    EXPECT_FLOAT_EQ(ProgressManager::currentProgressPercentage(), 0.01f);
    EXPECT_FLOAT_EQ(ProgressManager::oldProgressPercentage(), 0.01f);
    EXPECT_EQ(ProgressManager::totalDistance(), 0);
}

TEST_F(ProgressManagerTest, LevelsAndPercentagesOfStoredTotals) {
    // The percentage is the share of the current level plus 0.01: at 10 km it is 10 / 15 * 100 +
    // 0.01 = 66.6767. A total exactly on a milestone still belongs to the level it ends, so 15 km
    // is level 1 at 100.01, and 15.5 km is level 2 at 0.5 / 25 * 100 + 0.01 = 2.01.
    const struct {
        float km;
        int level;
        float percentage;
    } cases[] = {{10, 1, 66.6767f},  {15, 1, 100.01f},   {15.5f, 2, 2.01f},      {40, 2, 100.01f},
                 {40.5f, 3, 1.4386f}, {315, 7, 100.01f}, {315.75f, 8, 1.01f},    {390, 8, 100.01f},
                 {75315, 1007, 100.01f}, {75315.75f, 1008, 1.01f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.km);
        StartWith(c.km);
        EXPECT_EQ(ProgressManager::currentLevel(), c.level);
        EXPECT_NEAR(ProgressManager::currentProgressPercentage(), c.percentage, 2e-3);
        EXPECT_NEAR(ProgressManager::CalcPercentage(c.km), c.percentage, 2e-3);
    }
}

TEST_F(ProgressManagerTest, AnEnormousTotalIsWalkedWithoutStalling) {
    StartWith(3e38f);
    // At 75 km a level this total is far past what an int can count, so the level stops at INT_MAX
    // instead of overflowing.
    EXPECT_EQ(ProgressManager::currentLevel(), INT_MAX);
    StartWith(1e9f);
    // Level 7 starts at 315 km; every 75 km after it is one more level.
    EXPECT_EQ(ProgressManager::currentLevel(), 7 + static_cast<int>(std::ceil((1e9 - 315) / 75)) - 1);
}

TEST_F(ProgressManagerTest, ARunWithinALevelAddsDistanceWithoutAReward) {
    Start();
    ProgressManager::GameOverWith(10000);
    EXPECT_EQ(ProgressManager::totalDistance(), 10);
    EXPECT_EQ(StoredTotal(), 10);
    EXPECT_EQ(ProgressManager::currentLevel(), 1);
    EXPECT_NEAR(ProgressManager::currentProgressPercentage(), 66.68f, 1e-2);
    // The old percentage keeps the value from before the run, which gives the bar a point to move
    // from.
    EXPECT_FLOAT_EQ(ProgressManager::oldProgressPercentage(), 0.01f);
    EXPECT_FALSE(ProgressManager::ReachedMilestone());
    // Longer than the five second delay, so a reward queued by mistake would have been paid by
    // now.
    Seconds(6);
    EXPECT_EQ(GemsManager::Gems(), 0);
    EXPECT_EQ(levelChanges, 0);

    ProgressManager::GameOverWith(1500);  // metres are not rounded to whole kilometres
    EXPECT_FLOAT_EQ(StoredTotal(), 11.5f);
}

TEST_F(ProgressManagerTest, CrossingOneMilestoneHoldsTheBarThenPaysFiveSecondsLater) {
    StartWith(10);
    ProgressManager::GameOverWith(10000);
    // The full 20 km are stored at once, although the level and the bar are held back until the
    // reward.
    EXPECT_EQ(StoredTotal(), 20);
    EXPECT_TRUE(ProgressManager::ReachedMilestone());
    EXPECT_EQ(ProgressManager::currentLevel(), 1);
    EXPECT_NEAR(ProgressManager::currentProgressPercentage(), 100, 1e-3);
    EXPECT_NEAR(ProgressManager::oldProgressPercentage(), 66.68f, 1e-2);

    Seconds(4.9f);
    EXPECT_EQ(ProgressManager::currentLevel(), 1);
    EXPECT_EQ(levelChanges, 0);
    Seconds(0.1f);  // 5 s: the reward is paid
    EXPECT_FALSE(ProgressManager::ReachedMilestone());
    EXPECT_EQ(ProgressManager::currentLevel(), 2);
    // The 5 km beyond the milestone count towards level 2: 5 / 25 * 100 + 0.01 = 20.01. The old
    // percentage restarts at 0.01, since the bar now fills from the start of a new level.
    EXPECT_NEAR(ProgressManager::currentProgressPercentage(), 20.01f, 1e-3);
    EXPECT_FLOAT_EQ(ProgressManager::oldProgressPercentage(), 0.01f);
    EXPECT_EQ(levelChanges, 1);
    EXPECT_FALSE(ProgressManager::ShouldContinueProgrees());  // raised once the wallet has stored the gems

    Seconds(0.15f);
    EXPECT_EQ(GemsManager::Gems(), 5);
    EXPECT_TRUE(ProgressManager::ShouldContinueProgrees());
    // Another wait longer than the delay shows that the gain isn't paid a second time.
    Seconds(6);
    EXPECT_EQ(GemsManager::Gems(), 5);
    EXPECT_EQ(levelChanges, 1);
}

TEST_F(ProgressManagerTest, CrossingTwoMilestonesPaysForBothLevels) {
    ProgressManager* progress = Start();
    ProgressManager::GameOverWith(45000);
    // 45 km passes the ends of level 1 at 15 and level 2 at 40. The bar is held full on level 2,
    // the last one finished, and the payment is 5 gems for each level.
    EXPECT_EQ(progress->numberOfLevelsToBeRewarded, 2);
    EXPECT_EQ(ProgressManager::currentLevel(), 2);
    EXPECT_NEAR(ProgressManager::currentProgressPercentage(), 100, 1e-2);
    Seconds(5.25f);
    EXPECT_EQ(GemsManager::Gems(), 10);
    EXPECT_EQ(ProgressManager::currentLevel(), 3);
    EXPECT_NEAR(ProgressManager::currentProgressPercentage(), 5 * 100.0f / 35 + 0.01f, 1e-3);
}

TEST_F(ProgressManagerTest, ARunEndingWhileAGainWaitsLosesNoDistanceAndPaysOnce) {
    StartWith(10);
    ProgressManager::GameOverWith(10000);
    Seconds(2);
    ProgressManager::GameOverWith(1000);
    EXPECT_EQ(StoredTotal(), 21);
    EXPECT_EQ(ProgressManager::totalDistance(), 21);
    // No frame has passed since the second run ended, so GameOverWith itself settled the waiting
    // gain. 21 km is short of the 40 km that end level 2, so nothing new is waiting.
    EXPECT_FALSE(ProgressManager::ReachedMilestone());
    EXPECT_EQ(ProgressManager::currentLevel(), 2);
    EXPECT_EQ(levelChanges, 1);
    Seconds(6);
    EXPECT_EQ(GemsManager::Gems(), 5);
    EXPECT_EQ(levelChanges, 1);
}

TEST_F(ProgressManagerTest, TheTotalSurvivesARestart) {
    Start();
    ProgressManager::GameOverWith(12345);
    Restart();
    StartWith(PlayerPrefs::GetFloat(ProgressManager::TOTAL_DISTANCE_KEY));
    EXPECT_FLOAT_EQ(ProgressManager::totalDistance(), 12.345f);
    // After a start both percentages agree, so the bar has no movement to show until another run
    // ends.
    EXPECT_FLOAT_EQ(ProgressManager::oldProgressPercentage(), ProgressManager::currentProgressPercentage());
}

TEST_F(ProgressManagerTest, ADuplicateDestroysItself) {
    ProgressManager* first = Start();
    GameObject::Create("Duplicate")->AddComponent<ProgressManager>();
    // The duplicate is gone only after a step, and the first manager must remain the instance.
    world->Step(kFrame);
    EXPECT_EQ(ProgressManager::instance(), first);
    EXPECT_EQ(GameObject::Find("Duplicate"), nullptr);
}

TEST_F(ProgressManagerTest, AStoredTotalThatIsNoDistanceStartsFromZero) {
    // NaN compares false with everything, so a plain test for negative totals would let it
    // through. Each bad value must log a single error and start at level 1.
    for (const float bad : {std::numeric_limits<float>::quiet_NaN(), -5.0f, std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(bad);
        Engine::LogCapture log;
        StartWith(bad);
        EXPECT_EQ(ProgressManager::currentLevel(), 1);
        EXPECT_FLOAT_EQ(ProgressManager::currentProgressPercentage(), 0.01f);
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
    }
}

TEST_F(ProgressManagerTest, WithoutAManagerARunIsNotCountedAndTheStoredTotalStays) {
    PlayerPrefs::SetFloat(ProgressManager::TOTAL_DISTANCE_KEY, 30);
    Engine::LogCapture log;
    // No Start here, so there is a world but no manager. The run is dropped with an error, and the
    // stored 30 km must not be overwritten.
    ProgressManager::GameOverWith(5000);
    EXPECT_EQ(StoredTotal(), 30);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no ProgressManager"));
}

TEST_F(ProgressManagerTest, ASeriesThatDoesNotRiseFallsBackToTheDefaults) {
    ProgressManager* progress = Start();
    // A negative difference would make levels shorter and shorter. The default series is used
    // instead, so level 2 is again 25 km long.
    progress->milestonesDiffrence = -10;
    Engine::LogCapture log;
    EXPECT_EQ(ProgressManager::MilstoneForLevel(2), 25);
    EXPECT_EQ(ProgressManager::currentLevel(), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);  // reported once

    progress->milestonesDiffrence = 0;  // every level as long as the first
    // Zero is accepted and leaves 5 km for each level, so level 4 ends at 20.
    EXPECT_EQ(ProgressManager::MilstoneForLevel(9), 5);
    EXPECT_EQ(ProgressManager::TotalDistanceForLevel(4), 20);
}

TEST_F(ProgressManagerTest, TexturesFollowTheLevelInTurn) {
    ProgressManager* progress = Start();
    EXPECT_EQ(ProgressManager::currentTexture(), nullptr);
    for (const char* name : {"a", "b", "c"}) progress->textures.push_back(std::make_shared<Engine::Sprite>(name));
    EXPECT_EQ(ProgressManager::currentTexture()->name(), "a");
    ProgressManager::GameOverWith(20000);
    Seconds(5.25f);  // level 2
    EXPECT_EQ(ProgressManager::currentTexture()->name(), "b");
    // 120 km is exactly the end of level 4. The list has three textures, so level 4 wraps round to
    // the first.
    ProgressManager::GameOverWith(100000);  // 120 km: level 4
    Seconds(5.25f);
    EXPECT_EQ(ProgressManager::currentLevel(), 4);
    EXPECT_EQ(ProgressManager::currentTexture()->name(), "a");
}

}  // namespace
