/*
 * Checks how upgrade prices, video offers and purchases follow from the saved coins and steering
 * levels. Most tests go through Start, which saves levels and coins, creates both managers and
 * then sets up the video rig, after which the static calls are compared with that state. A price
 * is either a coin amount or -1 when a ready video may pay for the step. Saved preferences and the
 * static instance are shared state, so a test that needs another starting point replaces the World
 * and creates its managers again.
 */
#include "progression/UpgradesManager.h"

#include "platform/core/World.h"
#include "platform/crypto/Md5.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/io/LogCapture.h"
#include "progression/GemsManager.h"
#include "progression/PlayerPrefsG.h"
#include "progression/StoreFixture.h"
#include "support/RewardedVideoRig.h"

#include <gtest/gtest.h>

#include <memory>

using Engine::GameObject;
using Engine::World;

namespace {

class UpgradesManagerTest : public ProgressionTests::StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        world = std::make_unique<World>();
    }
    // Runs in the reverse order of setup: the managers go with their world while the video rig and
    // the base fixture's state are still there.
    void TearDown() override {
        world.reset();
        videos.reset();
        StoreFixture::TearDown();
    }

    // A game whose saved levels and coins are these.
    void Start(int coinsLevel, int steeringLevel, int coins, bool videoReady) {
        // The levels and coins are saved before any manager is created, so that the managers start
        // from these values and not from earlier ones.
        PlayerPrefsG::SetInt(UpgradesManager::COINS_LEVEL_KEY, coinsLevel);
        PlayerPrefsG::SetInt(UpgradesManager::STEERING_LEVEL_KEY, steeringLevel);
        PlayerPrefsG::SetInt(GemsManager::COINS_KEY, coins);
        GameObject::Create("GemsManager")->AddComponent<GemsManager>();
        manager = GameObject::Create("UpgradesManager")->AddComponent<UpgradesManager>();
        videos.reset();  // its key goes back before the next rig sets it
        videos = std::make_unique<VideoTests::RewardedVideoRig>();
        VideoTests::RewardedVideoRig::CreateWrapper();
        videos->SetReady(videoReady);
    }

    std::unique_ptr<World> world;
    std::unique_ptr<VideoTests::RewardedVideoRig> videos;
    // Not owned: the component lives in the world, so this is null before Start and dangles once
    // that world is reset.
    UpgradesManager* manager = nullptr;
};

}  // namespace

TEST_F(UpgradesManagerTest, PriceTableInSinglePrecision) {
    struct Row {
        int level;
        int coins;
        int steering;
    };
    // Up to level 21 the coins column is 4n² + 12n - 1, so level 3 gives 36 + 36 - 1 = 71. From
    // level 25 on, prices grow more slowly: 2532 there, where the formula would give 2799. In
    // every row steering costs twice the coins price plus 7, as in 2 * 71 + 7 = 149.
    for (const Row& r : {Row{1, 15, 37}, Row{2, 39, 85}, Row{3, 71, 149}, Row{5, 159, 325}, Row{10, 519, 1045},
                         Row{20, 1839, 3685}, Row{21, 2015, 4037}, Row{25, 2532, 5071}, Row{33, 3658, 7323},
                         Row{50, 6369, 12745}, Row{100, 14864, 29735}, Row{101, 15015, 30037},
                         Row{102, 15165, 30337}}) {
        // The step from `level` is step index level - 1.
        EXPECT_EQ(UpgradesManager::PriceToUpgradeCoinsLevel(r.level - 1), r.coins) << r.level;
        EXPECT_EQ(UpgradesManager::PriceToUpgradeSteeringLevel(r.level - 1), r.steering) << r.level;
    }
}

TEST_F(UpgradesManagerTest, CurrentStepIsPricedFromTheStoredLevels) {
    Start(33, 21, 0, false);
    EXPECT_EQ(UpgradesManager::instance(), manager);
    EXPECT_EQ(UpgradesManager::CoinsLevel(), 33);
    EXPECT_EQ(UpgradesManager::SteeringLevel(), 21);
    // Passing -1 selects the current level, so a stored 33 gives the table's row 33. An explicit
    // argument is a step index instead, where 32 would name the same step.
    EXPECT_EQ(UpgradesManager::PriceToUpgradeCoinsLevel(-1), 3658);
    EXPECT_EQ(UpgradesManager::PriceToUpgradeSteeringLevel(-1), 4037);
    // The reward is 157 per level. Its argument is the level itself and not a step index as for
    // prices: 2 gives 2 * 157 = 314.
    EXPECT_EQ(UpgradesManager::CoinsReward(-1), 157 * 33);
    EXPECT_EQ(UpgradesManager::CoinsReward(2), 314);
    EXPECT_EQ(UpgradesManager::SteeringFactor(), 1.0f);
}

TEST_F(UpgradesManagerTest, FreshInstallAndTamperedLevelsReadAsOne) {
    Start(1, 1, 0, false);
    PlayerPrefsG::DeleteKey(UpgradesManager::COINS_LEVEL_KEY);
    // Written through the plain preferences under the derived entry name, bypassing PlayerPrefsG,
    // so the saved steering level itself is left untouched.
    Engine::PlayerPrefs::SetString(Engine::Md5::Hex(PlayerPrefsG::ConstructEncryption("SteeringLevelKey_hash")), "x");
    // The old world is destroyed first; assigning alone would construct the new World while the
    // old one and its manager still existed. The new manager then has to read the altered
    // preferences.
    world.reset();
    world = std::make_unique<World>();
    GameObject::Create("UpgradesManager")->AddComponent<UpgradesManager>();
    EXPECT_EQ(UpgradesManager::CoinsLevel(), 1);
    EXPECT_EQ(UpgradesManager::SteeringLevel(), 1);
    EXPECT_EQ(UpgradesManager::PriceToUpgradeCoinsLevel(-1), 15);
    EXPECT_EQ(UpgradesManager::PriceToUpgradeSteeringLevel(-1), 37);
}

// s = coins level + steering level decides which upgrade a ready video may pay for.
TEST_F(UpgradesManagerTest, VideoOffers) {
    struct Case {
        int coinsLevel;
        int steeringLevel;
        int coins;
        bool videoReady;
        // This -1 is a result and is unrelated to the -1 passed as an argument, which selects the
        // current level.
        int coinsPrice;     // -1: offered for a video
        int steeringPrice;
    };
    // Coins are set to either side of a price to pin the boundary: 36 is short of the steering
    // price 37, so the video is offered, while 37 already counts as affordable. The pair 38 and 39
    // does the same for coins.
    for (const Case& c : {
             Case{1, 2, 0, true, -1, 85},       // s = 3: coins for a video, even when affordable
             Case{1, 2, 10000, true, -1, 85},
             Case{2, 3, 0, true, 39, -1},       // s = 5: steering for a video
             Case{2, 3, 10000, true, 39, -1},
             Case{1, 1, 36, true, 15, -1},      // s = 2, even: steering for a video when unaffordable
             Case{1, 1, 37, true, 15, 37},
             Case{2, 5, 38, true, -1, 325},     // s = 7, odd: coins for a video when unaffordable
             Case{2, 5, 39, true, 39, 325},
             Case{5, 5, 0, true, 159, -1},      // s = 10: steering only
             Case{1, 2, 0, false, 15, 85},      // no video ready: always the coins price
             Case{2, 3, 0, false, 39, 149},
         }) {
        // Each case needs a world without managers, because a second UpgradesManager would not
        // replace the first as the instance.
        world.reset();
        world = std::make_unique<World>();
        Start(c.coinsLevel, c.steeringLevel, c.coins, c.videoReady);
        EXPECT_EQ(UpgradesManager::PriceToUpgradeCoinsLevel(-1), c.coinsPrice)
            << c.coinsLevel << "/" << c.steeringLevel << " with " << c.coins;
        EXPECT_EQ(UpgradesManager::PriceToUpgradeSteeringLevel(-1), c.steeringPrice)
            << c.coinsLevel << "/" << c.steeringLevel << " with " << c.coins;
    }
}

TEST_F(UpgradesManagerTest, BuyingWithCoins) {
    Start(1, 1, 15, false);
    int coinsEvents = 0;
    const Engine::Subscription counted = GemsManager::OnCoinsChanged().Subscribe([&] { ++coinsEvents; });
    // A refused purchase must leave no trace: level, balance and event count are all unchanged
    // with 15 coins against a price of 37.
    UpgradesManager::UpgradeSteering(false);  // 37 needed
    EXPECT_EQ(UpgradesManager::SteeringLevel(), 1);
    EXPECT_EQ(GemsManager::Coins(), 15);
    EXPECT_EQ(coinsEvents, 0);

    UpgradesManager::UpgradeCoins(false);  // exactly the price
    EXPECT_EQ(UpgradesManager::CoinsLevel(), 2);
    EXPECT_EQ(GemsManager::Coins(), 0);
    EXPECT_EQ(coinsEvents, 1);
    EXPECT_EQ(PlayerPrefsG::GetInt(UpgradesManager::COINS_LEVEL_KEY, 0), 2);
    EXPECT_EQ(UpgradesManager::PriceToUpgradeCoinsLevel(-1), 39);
}

TEST_F(UpgradesManagerTest, PaidStepsTakeNoCoins) {
    Start(1, 2, 0, true);
    // The argument true means the step is already paid for. With s = 3 the coins step is the
    // offered one; afterwards s = 2 + 2 = 4 and 0 coins cannot cover 85, which makes steering the
    // offered one.
    UpgradesManager::UpgradeCoins(true);
    UpgradesManager::UpgradeSteering(true);
    EXPECT_EQ(UpgradesManager::CoinsLevel(), 2);
    EXPECT_EQ(UpgradesManager::SteeringLevel(), 3);
    EXPECT_EQ(PlayerPrefsG::GetInt(UpgradesManager::STEERING_LEVEL_KEY, 0), 3);
    EXPECT_EQ(GemsManager::Coins(), 0);
}

TEST_F(UpgradesManagerTest, StepOfferedForAVideoCostsItsBasePriceWithCoins) {
    Start(1, 2, 100, true);  // s = 3: the coins step is offered for a video
    ASSERT_EQ(UpgradesManager::PriceToUpgradeCoinsLevel(-1), -1);
    EXPECT_EQ(UpgradesManager::PriceToUpgradeCoinsLevel(0), 15);  // an explicit level: always the base price
    // The purchase must charge the base price and not the -1 shown for the offer: 100 - 15 = 85,
    // where subtracting -1 would leave 101.
    UpgradesManager::UpgradeCoins(false);
    EXPECT_EQ(UpgradesManager::CoinsLevel(), 2);
    EXPECT_EQ(GemsManager::Coins(), 85);
}

TEST_F(UpgradesManagerTest, OneManagerAndLevelsWithoutOne) {
    PlayerPrefsG::SetInt(UpgradesManager::COINS_LEVEL_KEY, 4);
    EXPECT_EQ(UpgradesManager::CoinsLevel(), 4);  // no manager yet: the stored level
    Engine::LogCapture log;
    // Reading a level works without a manager, but upgrading does not: even a paid step only logs
    // an error and keeps the stored 4.
    UpgradesManager::UpgradeCoins(true);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "no UpgradesManager"));
    EXPECT_EQ(PlayerPrefsG::GetInt(UpgradesManager::COINS_LEVEL_KEY, 0), 4);

    auto* first = GameObject::Create("UpgradesManager")->AddComponent<UpgradesManager>();
    const Engine::Ref<GameObject> duplicate(GameObject::Create("Again"));
    duplicate->AddComponent<UpgradesManager>();
    // The duplicate is gone after one frame, which the Ref shows by turning false; a raw pointer
    // could not tell.
    world->Step(1.0f / 60);
    EXPECT_FALSE(duplicate);
    EXPECT_EQ(UpgradesManager::instance(), first);
}
