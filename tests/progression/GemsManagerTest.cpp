/*
 * Checks the wallet that holds gems and coins: grants are paid after a short delay, while taking
 * acts at once. Each test works on a fresh store and world, creates a GemsManager, calls its
 * static methods and steps frames until delayed grants fall due. Balances are compared both in
 * memory and in PlayerPrefsG, and the fixture counts change events for each currency. Stored
 * amounts must be written before the wallet is created, or reloaded through a CanTake call, to be
 * seen.
 */
#include "progression/GemsManager.h"

#include "platform/crypto/Md5.h"
#include "platform/core/World.h"
#include "platform/io/LogCapture.h"
#include "platform/io/PlayerPrefs.h"
#include "progression/PlayerPrefsG.h"
#include "progression/StoreFixture.h"
#include "progression/UpgradesManager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <climits>
#include <memory>
#include <string>
#include <vector>

using Engine::GameObject;
using Engine::World;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class GemsManagerTest : public ProgressionTests::StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        world = std::make_unique<World>();
        gemsListener = GemsManager::OnGemsChanged().Subscribe([this] { ++gemsEvents; });
        coinsListener = GemsManager::OnCoinsChanged().Subscribe([this] { ++coinsEvents; });
    }
    void TearDown() override {
        // The world goes first, so the wallet is destroyed while the store it writes to is still
        // set up.
        world.reset();
        StoreFixture::TearDown();
    }

    GemsManager* CreateWallet() { return GameObject::Create("GemsManager")->AddComponent<GemsManager>(); }

    // A new game in a new process: everything saved, memory and the old world gone.
    void NextGame() {
        // The old world is destroyed before the restart, so nothing from the previous game lives
        // on into the new one.
        world.reset();
        Restart();
        world = std::make_unique<World>();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world->Step(kFrame);
    }
    // Just short of the grant delay, then just past it.
    void JustBeforePayment() { Frames(5); }
    void JustAfterPayment() { Frames(2); }

    // The store is filled before the wallet exists, because the wallet reads it on creation. The
    // counters are cleared last, so events raised by creating the wallet don't count in the test.
    void StartWith(int gems, int coins) {
        PlayerPrefsG::SetInt(GemsManager::GEMS_KEY, gems);
        PlayerPrefsG::SetInt(GemsManager::COINS_KEY, coins);
        CreateWallet();
        gemsEvents = coinsEvents = 0;
    }

    std::unique_ptr<World> world;
    int gemsEvents = 0;
    Engine::Subscription gemsListener;
    Engine::Subscription coinsListener;
    int coinsEvents = 0;
};

}  // namespace

TEST_F(GemsManagerTest, FreshInstallStartsEmptyWithoutEvents) {
    GemsManager* wallet = CreateWallet();
    EXPECT_EQ(GemsManager::instance(), wallet);
    EXPECT_EQ(GemsManager::Gems(), GemsManager::INIT_GEMS);
    EXPECT_EQ(GemsManager::Coins(), GemsManager::INIT_COINS);
    Frames(3);
    EXPECT_EQ(gemsEvents, 0);
    EXPECT_EQ(coinsEvents, 0);
    // Starting with the initial amounts writes nothing; the key appears only once a count is
    // stored.
    EXPECT_FALSE(PlayerPrefsG::HasKey(GemsManager::GEMS_KEY));
    EXPECT_TRUE(GemsManager::canGiveGems());
    EXPECT_EQ(GemsManager::GemsPerVideo(), 10);
}

TEST_F(GemsManagerTest, GrantIsPaidAfterATenthOfASecondThenCompletes) {
    StartWith(9990, 0);
    std::vector<std::string> order;
    // Declared after the list it writes to, so the subscription ends before the list is destroyed.
    const Engine::Subscription recorded = GemsManager::OnGemsChanged().Subscribe([&] { order.push_back("event " + std::to_string(GemsManager::Gems())); });
    // The completion reads the store and finds 9999, so the new count is saved before the callback
    // runs. The key is spelled out, so a change to the text of GEMS_KEY, which would lose saved
    // purses, fails here.
    GemsManager::GiveGems(50, [&] { order.push_back("done " + std::to_string(PlayerPrefsG::GetInt("PlayerOwnedGems", 0))); });
    JustBeforePayment();
    EXPECT_TRUE(order.empty());
    EXPECT_EQ(GemsManager::Gems(), 9990);
    JustAfterPayment();
    EXPECT_EQ(order, (std::vector<std::string>{"event 9999", "done 9999"}));  // 9 of the 50 fit
    EXPECT_EQ(gemsEvents, 1);
    EXPECT_FALSE(GemsManager::canGiveGems());
}

TEST_F(GemsManagerTest, FullPurseStillCompletesTheGrant) {
    StartWith(9999, GemsManager::MAX_COINS);
    int done = 0;
    // Nothing can be added to either purse, yet a caller waiting for its completion must still get
    // it, after the usual delay.
    GemsManager::GiveGems(50, [&] { ++done; });
    GemsManager::GiveCoins(1, [&] { ++done; });
    JustBeforePayment();
    EXPECT_EQ(done, 0);
    JustAfterPayment();
    EXPECT_EQ(done, 2);
    EXPECT_EQ(GemsManager::Gems(), 9999);
    EXPECT_EQ(GemsManager::Coins(), GemsManager::MAX_COINS);
}

TEST_F(GemsManagerTest, GrantsRespectTheLimits) {
    CreateWallet();
    struct Case {
        int start;
        int amount;
        int gemsAfter;
        int coinsAfter;
    };
    // The same start and amount go to both purses, which have different limits: 9998 + 5 stops at
    // 9999 gems but makes 10003 coins. In the last case 5 + INT_MAX doesn't fit an int, so the
    // limit has to apply without relying on that sum.
    for (const Case& c : {Case{0, 50, 50, 50}, Case{9990, 9, 9999, 9999}, Case{9998, 5, 9999, 10003},
                          Case{9999990, 20, 9999, 9999999}, Case{5, INT_MAX, 9999, 9999999}}) {
        // Gems are capped at their own limit here, because the larger starts are meant for coins.
        PlayerPrefsG::SetInt(GemsManager::GEMS_KEY, std::min(c.start, 9999));
        PlayerPrefsG::SetInt(GemsManager::COINS_KEY, c.start);
        GemsManager::CanTakeGems(0);  // reload both counts from the store
        GemsManager::CanTakeCoins(0);
        GemsManager::GiveGems(c.amount, nullptr);
        GemsManager::GiveCoins(c.amount, nullptr);
        Frames(7);
        EXPECT_EQ(GemsManager::Gems(), c.gemsAfter) << c.start << " + " << c.amount;
        EXPECT_EQ(GemsManager::Coins(), c.coinsAfter) << c.start << " + " << c.amount;
        EXPECT_EQ(PlayerPrefsG::GetInt(GemsManager::COINS_KEY, -1), c.coinsAfter);
    }
}

TEST_F(GemsManagerTest, OverlappingGrantsAreAllPaidInOrderWithTheirOwnCompletions) {
    GemsManager* wallet = CreateWallet();
    std::vector<std::string> done;
    GemsManager::GiveGems(5, [&] { done.push_back("gems5 at " + std::to_string(GemsManager::Gems())); });
    // Two frames separate the first grant from the next two, so it falls due earlier while all
    // three overlap.
    Frames(2);
    GemsManager::GiveCoins(100, [&] { done.push_back("coins100 at " + std::to_string(GemsManager::Coins())); });
    GemsManager::GiveGems(7, [&] { done.push_back("gems7 at " + std::to_string(GemsManager::Gems())); });
    EXPECT_TRUE(wallet->IsInvoking("GiveGemsPostAction"));
    Frames(10);
    // Each completion sees the balance right after its own payment: 5 gems first, then 5 + 7 = 12.
    EXPECT_EQ(done, (std::vector<std::string>{"gems5 at 5", "coins100 at 100", "gems7 at 12"}));
    EXPECT_EQ(GemsManager::Gems(), 12);
    EXPECT_EQ(GemsManager::Coins(), 100);
    EXPECT_EQ(gemsEvents, 2);
    EXPECT_EQ(coinsEvents, 1);
}

TEST_F(GemsManagerTest, OverlappingGrantsNearTheLimitNeverPassIt) {
    StartWith(9990, 0);
    int done = 0;
    // The first grant brings 9990 to 9996, so only 3 of the second 6 are paid.
    GemsManager::GiveGems(6, [&] { ++done; });
    GemsManager::GiveGems(6, [&] { ++done; });  // fits when asked, not once the first is paid
    Frames(7);
    EXPECT_EQ(done, 2);
    EXPECT_EQ(GemsManager::Gems(), 9999);
    EXPECT_EQ(PlayerPrefsG::GetInt(GemsManager::GEMS_KEY, 0), 9999);
}

TEST_F(GemsManagerTest, TakingReloadsFromTheStoreAndFiresOnce) {
    StartWith(10, 300);
    // Taking exactly what is owned is allowed; one more is not.
    EXPECT_TRUE(GemsManager::CanTakeGems(10));
    EXPECT_FALSE(GemsManager::CanTakeGems(11));
    GemsManager::TakeGems(10);
    EXPECT_EQ(GemsManager::Gems(), 0);
    EXPECT_EQ(PlayerPrefsG::GetInt(GemsManager::GEMS_KEY, -1), 0);
    EXPECT_EQ(gemsEvents, 1);

    // Another writer of the store is seen by the next check.
    PlayerPrefsG::SetInt(GemsManager::COINS_KEY, 50);
    EXPECT_FALSE(GemsManager::CanTakeCoins(51));
    EXPECT_EQ(GemsManager::Coins(), 50);
    GemsManager::TakeCoins(20);
    EXPECT_EQ(GemsManager::Coins(), 30);
    EXPECT_EQ(coinsEvents, 1);
}

TEST_F(GemsManagerTest, BadAmountsAreRefusedWithALoggedError) {
    StartWith(10, 10);
    Engine::LogCapture log;
    GemsManager::TakeGems(-5);
    EXPECT_EQ(GemsManager::Gems(), 10);
    EXPECT_EQ(gemsEvents, 0);
    GemsManager::TakeCoins(25);  // more than owned: the purse empties, never below 0
    EXPECT_EQ(GemsManager::Coins(), 0);
    EXPECT_EQ(PlayerPrefsG::GetInt(GemsManager::COINS_KEY, -1), 0);
    int done = 0;
    // A refused grant adds nothing but still completes, so its caller isn't left waiting.
    GemsManager::GiveGems(-3, [&] { ++done; });
    Frames(7);
    EXPECT_EQ(GemsManager::Gems(), 10);
    EXPECT_EQ(done, 1);
    // One error each for the negative take, the take beyond the balance and the negative grant.
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 3);
}

TEST_F(GemsManagerTest, GrantWithoutAWalletIsLoggedAndDropped) {
    Engine::LogCapture log;
    int done = 0;
    GemsManager::GiveCoins(10, [&] { ++done; });
    Frames(7);
    // Unlike a refused amount, a grant with no wallet to carry it out never completes.
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "no GemsManager"));
    EXPECT_EQ(GemsManager::instance(), nullptr);
}

TEST_F(GemsManagerTest, StoredCountsOutOfRangeAreReadInRangeAndWrittenBack) {
    PlayerPrefsG::SetInt(GemsManager::GEMS_KEY, 20000);
    PlayerPrefsG::SetInt(GemsManager::COINS_KEY, -40);
    // Created directly and not through StartWith, which would clear the two events raised by these
    // corrections.
    CreateWallet();
    EXPECT_EQ(GemsManager::Gems(), 9999);
    EXPECT_EQ(GemsManager::Coins(), 0);
    EXPECT_EQ(PlayerPrefsG::GetInt(GemsManager::GEMS_KEY, 0), 9999);
    EXPECT_EQ(PlayerPrefsG::GetInt(GemsManager::COINS_KEY, 1), 0);
    EXPECT_EQ(gemsEvents, 1);
    EXPECT_EQ(coinsEvents, 1);
}

TEST_F(GemsManagerTest, CountsEditedOutsideTheGameReadAsZero) {
    StartWith(25, 1234);
    // Closing the world and restarting puts the counts into the file, which is then edited on
    // disk.
    world.reset();
    Restart();
    // The player raises the stored coins in prefs.json by hand.
    const std::string entry = Engine::Md5::Hex(PlayerPrefsG::ConstructEncryption(GemsManager::COINS_KEY));
    nlohmann::json prefs = nlohmann::json::parse(dataDir.Read("prefs.json"));
    ASSERT_TRUE(prefs.contains(entry));
    // Only the coins entry is changed, so coins read as 0 while gems keep their 25: a mismatch
    // costs one count, not the whole store.
    prefs[entry]["int"] = prefs[entry]["int"].get<int>() + 1000;
    dataDir.Write("prefs.json", prefs.dump());
    // Drops the preferences held in memory, so the next wallet reads the edited file.
    Engine::PlayerPrefs::ResetForTests();
    world = std::make_unique<World>();
    CreateWallet();
    EXPECT_EQ(GemsManager::Coins(), 0);
    EXPECT_EQ(GemsManager::Gems(), 25);
}

TEST_F(GemsManagerTest, CountsWrittenInOneRunAreReadByTheNext) {
    CreateWallet();
    GemsManager::GiveGems(40, nullptr);
    GemsManager::GiveCoins(700, nullptr);
    Frames(7);
    // The take comes after the grants are paid, so the next run must find 40 - 15 = 25 gems.
    GemsManager::TakeGems(15);
    NextGame();
    CreateWallet();
    EXPECT_EQ(GemsManager::Gems(), 25);
    EXPECT_EQ(GemsManager::Coins(), 700);
}

TEST_F(GemsManagerTest, OneWalletSurvivesSceneLoadsAndDuplicatesDestroyThemselves) {
    GemsManager* first = nullptr;
    world->LoadScene([&] { first = CreateWallet(); });
    GameObject* duplicate = nullptr;
    world->LoadScene([&] { duplicate = GameObject::Create("Another")->AddComponent<GemsManager>()->gameObject(); });
    // The plain pointer can't tell whether its object still exists; the Ref turns false once it is
    // destroyed.
    const Engine::Ref<GameObject> duplicateRef(duplicate);
    Frames(1);
    EXPECT_FALSE(duplicateRef);
    EXPECT_EQ(GemsManager::instance(), first);
    int done = 0;
    // A grant after the duplicate is gone shows that its removal left the first wallet working.
    GemsManager::GiveGems(3, [&] { ++done; });
    Frames(7);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(GemsManager::Gems(), 3);
}

TEST_F(GemsManagerTest, CoinsPerVideoFollowsTheCoinsLevel) {
    // The level is stored before the managers are created, so it is there whenever they read it.
    PlayerPrefsG::SetInt(UpgradesManager::COINS_LEVEL_KEY, 3);
    CreateWallet();
    GameObject::Create("UpgradesManager")->AddComponent<UpgradesManager>();
    EXPECT_EQ(GemsManager::CoinsPerVideo(), 600);
}
