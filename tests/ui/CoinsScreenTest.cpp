/*
 * Tests the coin shower, in which pooled sprites fly to a counter and a completion callback runs,
 * and the gem counter on the same screen. A shower moves sprites from coinsPool to activeCoins,
 * flies them for goldMoveDuration, then returns them to the pool and calls back. The tests step
 * the world by fixed frames and compare positions, pool sizes and the number of callbacks. A first
 * frame must run before a shower, because that is when the pool is filled.
 */
#include "ui/CoinsScreen.h"

#include "CoinsTestScene.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/io/LogCapture.h"
#include "platform/random/Random.h"
#include "progression/GemsManager.h"
#include "progression/StoreFixture.h"
#include "support/AllocationProbe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace Quillfen::Vorlane;
using Engine::Vector3;

namespace {

constexpr float kFrame = 1.0f / 64;  // exact in binary: a 1 s flight takes exactly 64 frames

class CoinsScreenTest : public ProgressionTests::StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        // The start points are scattered at random; a fixed seed gives the same scatter on each
        // run.
        Engine::Random::InitState(7);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(kFrame);
    }
    int Idle() const { return static_cast<int>(shower.screen->coinsPool.size()); }
    int Flying() const { return static_cast<int>(shower.screen->activeCoins.size()); }
    static Engine::Transform* Sprite(const Coin& coin) { return coin.image->transform(); }
    Vector3 Target(const Engine::GameObject* target) const { return target->transform()->position(); }
    // Frames until the shower has ended, at most `limit`; -1 if it has not.
    int FramesUntilEnded(int limit = 20) {
        for (int i = 1; i <= limit; ++i) {
            world.Step(kFrame);
            if (!shower.screen->startCoinAnimation) return i;
        }
        return -1;
    }

    // Members are constructed in declaration order, so the world exists before Shower's
    // constructor creates its objects.
    Engine::World world;
    CoinsTestScene::Shower shower;
    int finished = 0;
    // Counts calls instead of setting a flag, so that a callback that runs twice is noticed.
    CoinsScreen::Action countFinish = [this] { ++finished; };
};

TEST_F(CoinsScreenTest, StartFillsThePoolWithIdleSpritesRestingOnTheTemplate) {
    Frames(1);
    ASSERT_EQ(Idle(), 20);
    EXPECT_EQ(Flying(), 0);
    for (const Coin& coin : shower.screen->coinsPool) {
        ASSERT_TRUE(coin.image);
        EXPECT_NE(coin.image->gameObject(), shower.coinItem);
        EXPECT_FALSE(coin.image->gameObject()->activeSelf());
        EXPECT_EQ(Sprite(coin)->parent(), shower.coinItem->transform()->parent());
        EXPECT_EQ(Sprite(coin)->position(), shower.coinItem->transform()->position());
        // The template itself is scaled by 1.6, so a sprite that merely kept the template's scale
        // would fail here.
        EXPECT_EQ(Sprite(coin)->localScale(), Vector3::one());
    }
}

TEST_F(CoinsScreenTest, AShowerOf25FliesInGroupsOfFiveAndLandsExactlyOnItsTarget) {
    Frames(1);
    shower.screen->StartCoinsAnimation(true, 25, countFinish);
    // A copy, because the screen empties its own list when the shower ends; the image handles
    // still reach the same sprites afterwards.
    const std::vector<Coin> coins = shower.screen->activeCoins;
    ASSERT_EQ(coins.size(), 25u);
    // 20 pooled sprites cannot serve 25, so the pool has grown to 26 in total: 25 flying and 1
    // idle.
    EXPECT_EQ(Idle(), 1);  // the pool grew so that one idle sprite is left
    const Vector3 item = shower.coinItem->transform()->localPosition();
    for (size_t i = 0; i < coins.size(); ++i) {
        SCOPED_TRACE(i);
        // Sprites 0, 5, 10, 15 and 20 lead and chase the counter; the others chase the sprite
        // before them, so 7 follows 6 and 6 follows 5.
        const Engine::GameObject* expected = i % 5 == 0 ? shower.goldTarget : coins[i - 1].image->gameObject();
        EXPECT_EQ(coins[i].target.get(), expected);
        EXPECT_EQ(coins[i].image->sprite, shower.coin);
        EXPECT_TRUE(coins[i].image->gameObject()->activeSelf());
        EXPECT_EQ(coins[i].startPos, Sprite(coins[i])->position());
        for (const float offset :
             {Sprite(coins[i])->localPosition().x - item.x, Sprite(coins[i])->localPosition().y - item.y}) {
            EXPECT_NEAR(offset, std::round(offset), 1e-3f);  // whole numbers in [-80, 79]
            EXPECT_GE(offset, -80.001f);
            EXPECT_LE(offset, 79.001f);
        }
    }

    Frames(32);  // half the flight: linear, every sprite half way to what it chases
    // Only the leaders have a fixed target, so only their half-way point follows from the start
    // position alone.
    for (size_t i = 0; i < coins.size(); i += 5) {
        const Vector3 expected = coins[i].startPos + (Target(shower.goldTarget) - coins[i].startPos) * 0.5f;
        EXPECT_LT((Sprite(coins[i])->position() - expected).magnitude(), 1e-3f) << i;
    }

    Frames(32);
    ASSERT_EQ(Flying(), 25);
    // Followers end on the counter too: at the end of the flight each sprite is where its target
    // is, and the chain leads back to a leader.
    for (const Coin& coin : coins) EXPECT_EQ(Sprite(coin)->position(), Target(shower.goldTarget));
    // Landing does not complete the shower; the callback waits until the sprites have been put
    // away.
    EXPECT_EQ(finished, 0);

    const int frames = FramesUntilEnded();
    EXPECT_GT(frames, 0);
    EXPECT_LE(frames, 8);
    EXPECT_EQ(finished, 1);
    // The 25 sprites join the idle one. The pool keeps its larger size for later showers.
    EXPECT_EQ(Idle(), 26);
    for (const Coin& coin : coins) {
        EXPECT_FALSE(coin.image->gameObject()->activeSelf());
        EXPECT_EQ(Sprite(coin)->parent(), shower.coinItem->transform()->parent());
        EXPECT_EQ(Sprite(coin)->position(), shower.coinItem->transform()->position());
    }
    EXPECT_EQ(shower.screen->CurrentGoldMoveDuration, 0);
    // Further frames must not run the callback a second time.
    Frames(10);
    EXPECT_EQ(finished, 1);
}

TEST_F(CoinsScreenTest, SpritesLandExactlyWhereverTheTargetIs) {
    Frames(1);
    for (int i = 0; i < 40; ++i) {
        SCOPED_TRACE(i);
        // Moves the target in uneven steps, from x = -300 to about 221, so that the landing
        // position is checked against many values that round differently.
        shower.goldTarget->transform()->SetLocalPosition({-300.0f + 13.37f * i, 7.7f - 3.1f * i, 0});
        shower.screen->StartCoinsAnimation(true, 5, countFinish);
        Frames(64);
        for (const Coin& coin : shower.screen->activeCoins)
            EXPECT_EQ(Sprite(coin)->position(), Target(shower.goldTarget));
        EXPECT_GT(FramesUntilEnded(), 0);
        EXPECT_EQ(finished, i + 1);
    }
}

TEST_F(CoinsScreenTest, AShowerOfNoSpritesEndsOnTheNextFrame) {
    Frames(1);
    shower.screen->StartCoinsAnimation(false, 0, countFinish);
    // Even with nothing to fly, the callback does not run inside the call; callers can rely on it
    // coming from a later frame.
    EXPECT_EQ(finished, 0);
    Frames(1);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(shower.screen->startCoinAnimation);
}

TEST_F(CoinsScreenTest, AShowerOf40GrowsThePoolOneAtATime) {
    Frames(1);
    shower.screen->StartCoinsAnimation(false, 40, countFinish);
    EXPECT_EQ(Flying(), 40);
    // Starting from 20, the pool reaches 41 sprites in total, again leaving one spare.
    EXPECT_EQ(Idle(), 1);
    for (const Coin& coin : shower.screen->activeCoins) EXPECT_EQ(coin.image->sprite, shower.gem);
    Frames(64);
    for (const Coin& coin : shower.screen->activeCoins) EXPECT_EQ(Sprite(coin)->position(), Target(shower.gemTarget));
    EXPECT_GT(FramesUntilEnded(), 0);
    EXPECT_EQ(Idle(), 41);
    EXPECT_EQ(finished, 1);
}

TEST_F(CoinsScreenTest, ANewShowerRestartsTheFlightAndOnlyItsCompletionRuns) {
    // Started in the middle of a flight, and in the frame the sprites had landed.
    for (const int framesFlown : {48, 64}) {
        SCOPED_TRACE(framesFlown);
        int replaced = 0;
        Frames(1);
        shower.screen->StartCoinsAnimation(true, 10, [&replaced] { ++replaced; });
        const std::vector<Coin> first = shower.screen->activeCoins;
        Frames(framesFlown);
        shower.screen->StartCoinsAnimation(false, 5, countFinish);
        // The 10 sprites of the first shower stay in the list and the 5 new ones are added behind
        // them.
        EXPECT_EQ(Flying(), 15);
        EXPECT_EQ(shower.screen->currentCoinSprite, shower.gem);
        Frames(1);
        // One frame covers 1/64 of the way, about 11 to 13 units, so a bound of 20 tells a
        // restarted leader from one that flew on for 48 frames. Only the leaders, 0 and 5, are
        // checked.
        for (size_t i = 0; i < first.size(); i += 5)  // back at their start points, flying again
            EXPECT_LT((Sprite(first[i])->position() - first[i].startPos).magnitude(), 20.0f);
        Frames(63);
        for (const Coin& coin : shower.screen->activeCoins)
            EXPECT_EQ(Sprite(coin)->position(), Target(shower.gemTarget));  // the old leaders too
        EXPECT_GT(FramesUntilEnded(), 0);
        // The second call replaced the pending callback, so the first shower's never runs, even
        // when its sprites had already landed.
        EXPECT_EQ(replaced, 0);
        EXPECT_EQ(finished, 1);
        // Cleared so that the second pass, with 64 frames flown, also expects exactly one call.
        finished = 0;
    }
}

TEST_F(CoinsScreenTest, AddedSpritesJoinTheRunningFlight) {
    Frames(1);
    shower.screen->StartCoinsAnimation(true, 5, countFinish);
    Frames(32);
    shower.screen->CoinsAnimation(7);
    EXPECT_EQ(Flying(), 12);
    // Entry 5 is number 0 of the added batch and therefore a leader. Entry 6 is number 1 of the
    // batch and chases entry 0 of the whole list, not entry 5.
    EXPECT_EQ(shower.screen->activeCoins[5].target.get(), shower.goldTarget);
    // Followers chase the entry before their own number in the whole list, here the earlier shower's.
    EXPECT_EQ(shower.screen->activeCoins[6].target.get(), shower.screen->activeCoins[0].image->gameObject());
    Frames(32);  // the old clock: all land together
    for (const Coin& coin : shower.screen->activeCoins) EXPECT_EQ(Sprite(coin)->position(), Target(shower.goldTarget));
    EXPECT_GT(FramesUntilEnded(), 0);
    EXPECT_EQ(finished, 1);
}

TEST_F(CoinsScreenTest, TheShowerStandsStillWhilePausedOrHidden) {
    Frames(1);
    shower.screen->StartCoinsAnimation(true, 5, countFinish);
    Frames(16);
    const Vector3 at = Sprite(shower.screen->activeCoins[0])->position();
    Engine::Time::SetTimeScale(0);
    Frames(100);
    // 16 frames of 1/64 s have been flown. Neither a zero time scale nor an inactive screen may
    // advance this clock.
    EXPECT_EQ(shower.screen->CurrentGoldMoveDuration, 0.25f);
    EXPECT_EQ(Sprite(shower.screen->activeCoins[0])->position(), at);
    Engine::Time::SetTimeScale(1);
    shower.screen->gameObject()->SetActive(false);
    Frames(100);
    EXPECT_EQ(shower.screen->CurrentGoldMoveDuration, 0.25f);
    EXPECT_EQ(finished, 0);
    shower.screen->gameObject()->SetActive(true);
    // The remaining 48 frames complete the 64 of the flight, so it resumes where it stopped and
    // does not start over.
    Frames(48);
    EXPECT_GT(FramesUntilEnded(), 0);
    EXPECT_EQ(finished, 1);
}

TEST_F(CoinsScreenTest, AShowerWithoutTargetOrTemplateStillEnds) {
    Frames(1);
    {
        shower.screen->targetGoldPos = nullptr;
        Engine::LogCapture log;
        shower.screen->StartCoinsAnimation(true, 10, countFinish);
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "no coin target"));
        // The shower ends within 20 frames, so a missing target cuts the flight short instead of
        // lasting the full 64.
        EXPECT_GT(FramesUntilEnded(), 0);
        EXPECT_EQ(finished, 1);
        EXPECT_EQ(Idle(), 20);
    }
    {
        shower.screen->coinItem = nullptr;
        // With pooled sprites left the shower could still fly; emptying the pool as well leaves it
        // nothing to use or copy.
        shower.screen->coinsPool.clear();
        Engine::LogCapture log;
        shower.screen->StartCoinsAnimation(false, 10, countFinish);
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "no template sprite"));
        EXPECT_EQ(Flying(), 0);
        // Ends like a shower of zero sprites, on the next frame, so the caller still gets its
        // callback.
        EXPECT_EQ(FramesUntilEnded(), 1);
        EXPECT_EQ(finished, 2);
    }
}

TEST_F(CoinsScreenTest, TheGemCounterShowsTheFirstBalanceAtOnceAndCountsUpLaterChanges) {
    // Stored before the wallet is created, so 40 is the first balance the screen sees and is shown
    // without counting.
    PlayerPrefsG::SetInt(GemsManager::GEMS_KEY, 40);
    Engine::GameObject::Create("GemsManager")->AddComponent<GemsManager>();
    Frames(1);
    EXPECT_EQ(shower.gemsText->text, "40");
    EXPECT_EQ(shower.screen->gems, 40);

    GemsManager::GiveGems(10, [] {});
    // Times of the first frame in which each event is seen; -1 means not yet. The balance changes
    // first, the text starts to move about 0.2 s later, and it reaches 50 about 0.5 s after that.
    // The tolerance of 0.05 s is about three frames.
    double changed = -1, countStarted = -1, counted = -1;
    float largest = 1;
    for (int i = 0; i < 128; ++i) {
        world.Step(kFrame);
        const double now = Engine::Time::time();
        if (changed < 0 && shower.screen->gems == 50) changed = now;
        if (countStarted < 0 && shower.gemsText->text != "40") countStarted = now;
        if (counted < 0 && shower.gemsText->text == "50") counted = now;
        largest = std::max(largest, shower.gemsText->transform()->localScale().x);
    }
    ASSERT_GT(changed, 0);
    EXPECT_NEAR(countStarted - changed, 0.2, 0.05);
    EXPECT_NEAR(counted - changed, 0.7, 0.05);
    EXPECT_GT(largest, 1.3f);  // kicked once counted
    EXPECT_EQ(shower.gemsText->transform()->localScale(), Vector3::one());
    EXPECT_EQ(shower.gemsText->text, "50");
}

// The flight is the every-frame part; the few frames that put the landed sprites away deactivate
// them, and the engine's deactivation allocates on its own.
TEST_F(CoinsScreenTest, AWarmShowerAllocatesNothingWhileItFlies) {
    Frames(1);
    shower.screen->StartCoinsAnimation(true, 25, countFinish);
    // The first shower grows the pool to 26 sprites. 80 frames cover its 64 frames of flight and
    // the putting away, so the second shower finds its 25 sprites ready.
    Frames(80);
    ASSERT_EQ(finished, 1);

    shower.screen->StartCoinsAnimation(true, 25, countFinish);
    // Stops one frame short of the landing at frame 64, which keeps the putting away out of the
    // measurement.
    for (int i = 0; i < 63; ++i) {
        const uint64_t before = AllocationProbe::Count();
        world.Step(kFrame);
        EXPECT_EQ(AllocationProbe::Count() - before, 0u) << "frame " << i;
    }
}

}  // namespace
