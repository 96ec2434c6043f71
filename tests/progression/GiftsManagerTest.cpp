/*
 * Checks the timed gift: when it falls due, what its countdown shows, what taking it pays and how
 * the next one is scheduled. The wall clock is set by hand and decides whether a gift is due,
 * while stepping the world moves game time, which drives the timer ticks and the wallet's delayed
 * payment. The two clocks are independent, so a test advances the one it needs. Most results are
 * read from the static GiftsManager methods, the wallet and the stored gift time.
 */
#include "progression/GiftsManager.h"

#include "flow/GameManager.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/InputState.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/io/WallClock.h"
#include "platform/random/Random.h"
#include "progression/GemsManager.h"
#include "progression/PlayerPrefsG.h"
#include "progression/StoreFixture.h"
#include "services/NotificationsManager.h"
#include "ui/CoinsTestScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

using Engine::GameObject;
using Engine::PlayerPrefs;
using Engine::WallClock;
using Engine::World;

namespace {

// The clock reading each test starts from; due times are written as offsets from it.
constexpr int kNow = 1700000000;
constexpr float kFrame = 0.25f;  // exact in binary, so whole seconds of game time add up exactly

class GiftsManagerTest : public ProgressionTests::StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        WallClock::Set(kNow);
        // A fixed seed makes the drawn rewards and waits the same in each run.
        Engine::Random::InitState(20240611);
        world = std::make_unique<World>();
    }
    void TearDown() override {
        world.reset();
        // Gives the real clock back, so a frozen time doesn't leak into later tests.
        WallClock::UseSystem();
        StoreFixture::TearDown();
    }

    void StartWallet(int gems) {
        PlayerPrefsG::SetInt(GemsManager::GEMS_KEY, gems);
        GameObject::Create("GemsManager")->AddComponent<GemsManager>();
    }
    GiftsManager* CreateGifts() {
        GiftsManager* gifts = GameObject::Create("GiftsManager")->AddComponent<GiftsManager>();
        // The manager keeps the subscription, so counting the ticks needs no member in the
        // fixture.
        gifts->Keep(GiftsManager::OnTimerChange().Subscribe([this] { ++ticks; }));
        return gifts;
    }
    // A manager whose next gift was stored at `next` by an earlier run.
    GiftsManager* CreateGiftsDueAt(int next) {
        // Stored before the manager is created, which would otherwise make its first gift due now.
        PlayerPrefs::SetInt(GiftsManager::GIFT_TIME_STAMP_KEY, next);
        return CreateGifts();
    }
    // The game flow's coin-shower screen; the manager's object stays inactive, only its fields are used.
    Quillfen::Vorlane::CoinsScreen* AddShowerScreen() {
        shower.emplace();
        GameObject* standby = GameObject::Create("standby");
        // Made inactive before the component is added, so the game manager never starts a flow of
        // its own. ClaimWorld is then called by hand, once the screen is set.
        standby->SetActive(false);
        auto* manager = standby->AddComponent<Quillfen::Vorlane::GameManager>();
        manager->coinsScreenObject = shower->screen;
        manager->ClaimWorld();
        return shower->screen;
    }
    bool ShowsGemShowerOf10() const {
        const Quillfen::Vorlane::CoinsScreen* screen = shower->screen;
        return screen->startCoinAnimation && screen->activeCoins.size() == 10 &&
               screen->currentCoinSprite == shower->gem;
    }
    void Seconds(float seconds) {
        // Turns seconds into whole frames: 3 seconds are 12 steps, and 0.25 is one.
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) world->Step(kFrame);
    }
    int Objects(const std::string& name) const {
        return static_cast<int>(std::count_if(world->objects().begin(), world->objects().end(),
                                              [&](const auto& o) { return o->name == name; }));
    }

    std::unique_ptr<World> world;
    std::optional<CoinsTestScene::Shower> shower;
    int ticks = 0;
};

TEST_F(GiftsManagerTest, FirstRunMakesTheGiftDueAtOnce) {
    StartWallet(0);
    CreateGifts();
    EXPECT_EQ(PlayerPrefs::GetInt(GiftsManager::GIFT_TIME_STAMP_KEY), kNow);
    EXPECT_EQ(GiftsManager::nextGiftTimestamp(), kNow);
    EXPECT_EQ(GiftsManager::TimerString(), "00:00:00");
    EXPECT_FALSE(GiftsManager::CanTakeGift());  // due only once the clock has passed it
    WallClock::Advance(1);
    EXPECT_TRUE(GiftsManager::CanTakeGift());
    EXPECT_EQ(GiftsManager::TimerString(), "00:00:00");
    EXPECT_EQ(Objects("NotificationsManager"), 1);
}

TEST_F(GiftsManagerTest, AStoredGiftTimeIsKeptAcrossRuns) {
    CreateGiftsDueAt(kNow + 500);
    EXPECT_EQ(GiftsManager::nextGiftTimestamp(), kNow + 500);
    EXPECT_EQ(PlayerPrefs::GetInt(GiftsManager::GIFT_TIME_STAMP_KEY), kNow + 500);
}

TEST_F(GiftsManagerTest, CountdownText) {
    CreateGiftsDueAt(kNow);
    // Hours aren't wrapped into days, so 49 hours stay 49, and they have no leading zero. From 0
    // down the text is a fixed 00:00:00, with two digits for the hours.
    const struct {
        int left;
        const char* text;
    } cases[] = {{49 * 3600 + 5 * 60 + 7, "49:05:07"}, {82800, "23:00:00"}, {3600, "1:00:00"}, {3599, "0:59:59"},
                 {60, "0:01:00"},  {1, "0:00:01"}, {0, "00:00:00"}, {-1, "00:00:00"}, {-90000, "00:00:00"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.left);
        // The due time stays at kNow and the clock moves instead: with 60 left it stands a minute
        // before, and with -1 a second after.
        WallClock::Set(kNow - c.left);
        EXPECT_EQ(GiftsManager::TimerString(), c.text);
        EXPECT_EQ(GiftsManager::CanTakeGift(), c.left < 0);
    }
}

TEST_F(GiftsManagerTest, TimerTicksOnceASecondOfGameTimeAndStopsInAPause) {
    CreateGifts();
    world->Step(kFrame);
    EXPECT_EQ(ticks, 1);  // the first tick comes at once
    Seconds(3);
    EXPECT_EQ(ticks, 4);

    // These frames still run, but game time stands still, so five seconds of them add no tick.
    Engine::Time::SetTimeScale(0);
    Seconds(5);
    EXPECT_EQ(ticks, 4);
    Engine::Time::SetTimeScale(1);
    Seconds(1);
    EXPECT_EQ(ticks, 5);
}

TEST_F(GiftsManagerTest, ADuplicateGivesWayToTheLiveManager) {
    for (const int gems : {0, GemsManager::MAX_GEMS}) {
        SCOPED_TRACE(gems);
        // Each round needs its own world, since a manager left from the first would turn the
        // second round's into a duplicate.
        world = std::make_unique<World>();
        ticks = 0;
        StartWallet(gems);
        GiftsManager* first = CreateGifts();
        GameObject::Create("GiftsManager")->AddComponent<GiftsManager>();
        Seconds(2);
        EXPECT_EQ(GiftsManager::instance(), first);
        EXPECT_EQ(Objects("GiftsManager"), 1);
        EXPECT_EQ(Objects("NotificationsManager"), 1);
        // A second manager still ticking would raise this count above 3.
        EXPECT_EQ(ticks, 3);  // 0, 1 and 2 s: one manager ticking

        world->LoadScene([] { GameObject::Create("GiftsManager")->AddComponent<GiftsManager>(); });
        Seconds(1);
        EXPECT_EQ(GiftsManager::instance(), first);
        EXPECT_EQ(Objects("GiftsManager"), 1);
        EXPECT_EQ(Objects("NotificationsManager"), 1);  // made again for the new scene
    }
}

TEST_F(GiftsManagerTest, AGiftNotYetDueChangesNothing) {
    StartWallet(100);
    GiftsManager* gifts = CreateGiftsDueAt(kNow);
    Quillfen::Vorlane::CoinsScreen* screen = AddShowerScreen();
    gifts->GiveGift();  // exactly at the gift time: not yet due
    // Longer than the wallet's payment delay, so a gift wrongly granted would show in the balance.
    Seconds(1);
    EXPECT_EQ(GemsManager::Gems(), 100);
    EXPECT_EQ(GiftsManager::nextGiftTimestamp(), kNow);
    EXPECT_EQ(PlayerPrefs::GetInt(GiftsManager::GIFT_TIME_STAMP_KEY), kNow);
    EXPECT_FALSE(screen->startCoinAnimation);
}

TEST_F(GiftsManagerTest, TakingTheGiftPaysThroughTheWalletAndSchedulesTheNext) {
    StartWallet(100);
    GiftsManager* gifts = CreateGiftsDueAt(kNow - 1);
    // Equal ends leave nothing to chance: the gift is 12 gems and the next wait is 23 * 3600 =
    // 82800 seconds.
    gifts->minRewardGems = gifts->maxRewardGems = 12;
    gifts->minHoursForGift = gifts->maxHoursForGift = 23;
    AddShowerScreen();

    gifts->GiveGift();
    EXPECT_EQ(GiftsManager::nextGiftTimestamp(), kNow + 82800);
    EXPECT_EQ(PlayerPrefs::GetInt(GiftsManager::GIFT_TIME_STAMP_KEY), kNow + 82800);
    EXPECT_EQ(GiftsManager::TimerString(), "23:00:00");
    EXPECT_FALSE(GiftsManager::CanTakeGift());
    // The shower shows 10 gems although the gift is 12, so its count is not the amount paid.
    EXPECT_TRUE(ShowsGemShowerOf10());
    EXPECT_EQ(GemsManager::Gems(), 100);  // the wallet pays a tenth of a second later
    // One frame of 0.25 seconds is already longer than the wallet's delay.
    Seconds(0.25f);
    EXPECT_EQ(GemsManager::Gems(), 112);

    gifts->GiveGift();  // already taken
    Seconds(0.25f);
    EXPECT_EQ(GemsManager::Gems(), 112);
}

TEST_F(GiftsManagerTest, GiftsAndWaitsStayWithinTheirRanges) {
    StartWallet(0);
    GiftsManager* gifts = CreateGiftsDueAt(kNow - 1);
    int lastGems = 0;
    // Both start outside the possible range, so the first gift replaces them.
    int fewest = 1000, most = 0;
    for (int i = 0; i < 100; ++i) {
        SCOPED_TRACE(i);
        // One second past the due time is the earliest moment at which the gift can be taken.
        WallClock::Set(GiftsManager::nextGiftTimestamp() + 1);
        gifts->GiveGift();
        const int wait = GiftsManager::nextGiftTimestamp() - GiftsManager::timeStamp();
        EXPECT_GE(wait, 3600);
        EXPECT_LE(wait, 180000);
        Seconds(0.25f);
        // The growth of the purse gives the size of each gift. A hundred gifts of at most 15 make
        // 1500, far below the gem limit, so none is cut short.
        fewest = std::min(fewest, GemsManager::Gems() - lastGems);
        most = std::max(most, GemsManager::Gems() - lastGems);
        lastGems = GemsManager::Gems();
    }
    EXPECT_EQ(fewest, 5);  // both ends can be drawn
    EXPECT_EQ(most, 15);
}

TEST_F(GiftsManagerTest, AFullWalletPaysWhatFitsAndStillSchedulesTheNextGift) {
    StartWallet(9995);
    GiftsManager* gifts = CreateGiftsDueAt(kNow - 1);
    // Only 4 of the 12 gems fit above 9995, and the gift still counts as taken.
    gifts->minRewardGems = gifts->maxRewardGems = 12;
    gifts->GiveGift();
    Seconds(0.25f);
    EXPECT_EQ(GemsManager::Gems(), GemsManager::MAX_GEMS);
    EXPECT_GE(GiftsManager::nextGiftTimestamp(), kNow + 3600);
}

TEST_F(GiftsManagerTest, TheRKeyShowsTheShowerWithoutPaying) {
    StartWallet(100);
    CreateGiftsDueAt(kNow - 1);
    AddShowerScreen();
    // The gift is due at this point, so the unchanged balance and due time show that the key
    // doesn't take it.
    world->Get<Engine::InputState>().PressKey(Engine::KeyCode::R);
    Seconds(0.25f);
    EXPECT_TRUE(ShowsGemShowerOf10());
    EXPECT_EQ(GemsManager::Gems(), 100);
    EXPECT_EQ(GiftsManager::nextGiftTimestamp(), kNow - 1);
}

}  // namespace
