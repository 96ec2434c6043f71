/*
 * Prices and applies the two upgrades. Awake loads both levels into the live instance, which then
 * answers for them; each upgrade raises the level there, stores it through PlayerPrefsG and
 * redraws the buttons. Prices come from one curve over the step, which is the level minus 1, and
 * steering costs a little over twice the coins upgrade. When a rewarded video is ready, the sum of
 * both levels decides which upgrade may be offered for it, never both at once.
 */
#include "progression/UpgradesManager.h"

#include "ads/MaxManager.h"
#include "platform/core/WorldSingleton.h"
#include "platform/io/Log.h"
#include "progression/GemsManager.h"
#include "progression/PlayerPrefsG.h"
#include "progression/UpgradeButton.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

using Engine::Log;

namespace {

// No ad manager counts as no video, which leaves every step priced in coins.
bool RewardedVideoReady() {
    MaxManager* ads = MaxManager::instance();
    return ads && ads->IsRewardedReady();
}

// Levels start at 1; a lower one can only come from a crafted save.
int StoredLevel(const char* key) { return std::max(1, PlayerPrefsG::GetInt(key, 1)); }

// A price in whole coins; far beyond any reachable level it stops growing rather than overflow.
int WholeCoins(float price) {
    // At this cap the steering price is 2 * (1000000000 + 15) + 7 = 2000000037, still below
    // INT_MAX.
    constexpr float kLargest = 1.0e9f;  // the steering price doubles it and must still fit
    return static_cast<int>(std::min(price, kLargest));
}

// -1 asks for the current level's step; any other negative level is a caller's mistake.
int StepFor(int level, int currentLevel, const char* what) {
    // Level 1 gives step 0, the cheapest. Levels from 0 up are returned unchanged as steps, so a
    // caller passing a level itself must subtract 1 first.
    if (level == -1) return currentLevel - 1;
    if (level < 0) {
        Log::Error("{} price asked for level {}; pricing the first step", what, level);
        return 0;
    }
    return level;
}

}  // namespace

void UpgradesManager::Awake() {
    // A duplicate stops here and reads no levels, since only the claimed instance answers for
    // them.
    if (!Engine::WorldSingleton<UpgradesManager>::Claim(this)) return;
    _coinsLevel = StoredLevel(COINS_LEVEL_KEY);
    _steeringLevel = StoredLevel(STEERING_LEVEL_KEY);
}

UpgradesManager* UpgradesManager::instance() { return Engine::WorldSingleton<UpgradesManager>::Instance(); }

int UpgradesManager::CoinsLevel() {
    const UpgradesManager* live = instance();
    return live ? live->_coinsLevel : StoredLevel(COINS_LEVEL_KEY);
}

int UpgradesManager::SteeringLevel() {
    const UpgradesManager* live = instance();
    return live ? live->_steeringLevel : StoredLevel(STEERING_LEVEL_KEY);
}

// In single precision, as the shipped prices were: at step 32 this gives 3658 where exact arithmetic
// gives 3659.
int UpgradesManager::BasePrice(int step) {
    const float n = static_cast<float>(step);
    float price;
    // The factor on n * 100 climbs in a line towards 1 at step 20, then along a flattening curve
    // to 1.5 at step 100, and stays there. Step 20: t = 0.5, factor 1, price 2000 + 15 = 2015.
    if (step <= 19) {
        price = ((n * 0.8f) / 20.0f + 0.2f) * n * 100.0f;
    } else if (step <= 100) {
        const float t = (100.0f - n) / 160.0f;
        price = (1.5f - 2.0f * (t * t)) * n * 100.0f;
    } else {
        price = n * 1.5f * 100.0f;
    }
    return WholeCoins(std::trunc(price)) + 15;
}

// Step 0 costs 2 * 15 + 7 = 37.
int UpgradesManager::SteeringPrice(int step) { return 2 * BasePrice(step) + 7; }

int UpgradesManager::PriceToUpgradeCoinsLevel(int level) {
    const int step = StepFor(level, CoinsLevel(), "Coins upgrade");
    const int price = BasePrice(step);
    if (level == -1 && RewardedVideoReady()) {
        // Summed in 64 bits because each level can reach INT_MAX. A remainder of 3 offers the
        // coins step outright, as with levels 1 and 2; a remainder of 0 leaves the video to
        // steering. Otherwise an odd sum offers it here, but only if the price cannot be paid: sum
        // 7 qualifies, sum 6 does not.
        const int64_t s = static_cast<int64_t>(CoinsLevel()) + SteeringLevel();
        if (s % 5 == 3) return -1;
        if (s % 5 != 0 && s % 2 != 0 && !GemsManager::CanTakeCoins(price)) return -1;
    }
    return price;
}

int UpgradesManager::PriceToUpgradeSteeringLevel(int level) {
    const int step = StepFor(level, SteeringLevel(), "Steering upgrade");
    const int price = SteeringPrice(step);
    if (level == -1 && RewardedVideoReady()) {
        // Mirror of the coins rule, with 0 and 3 swapped and even sums instead of odd. Change both
        // together, or one sum could offer both upgrades. Levels 1 and 1 give 2, so steering is
        // offered if 37 coins cannot be taken.
        const int64_t s = static_cast<int64_t>(CoinsLevel()) + SteeringLevel();
        if (s % 5 == 0) return -1;
        if (s % 5 != 3 && s % 2 == 0 && !GemsManager::CanTakeCoins(price)) return -1;
    }
    return price;
}

// Level 3 gives 471.
int UpgradesManager::CoinsReward(int level) { return 157 * (level == -1 ? CoinsLevel() : level); }

void UpgradesManager::UpgradeCoins(bool paid) {
    UpgradesManager* live = instance();
    // Checked before any coins are taken, so a missing manager costs the player nothing.
    if (!live) {
        Log::Error("UpgradeCoins: there is no UpgradesManager");
        return;
    }
    if (!paid) {
        // A step offered for a video still costs its base price when bought with coins.
        int price = PriceToUpgradeCoinsLevel(-1);
        if (price < 0) price = BasePrice(live->_coinsLevel - 1);
        if (!GemsManager::CanTakeCoins(price)) return;
        GemsManager::TakeCoins(price);
    }
    // Stops at INT_MAX, where another increment would overflow.
    if (live->_coinsLevel < INT_MAX) ++live->_coinsLevel;
    PlayerPrefsG::SetInt(COINS_LEVEL_KEY, live->_coinsLevel);
    // The new level changes the sum behind the video rule, so the other upgrade's button may gain
    // or lose its offer too.
    UpgradeButton::Refresh();
}

void UpgradesManager::UpgradeSteering(bool paid) {
    UpgradesManager* live = instance();
    if (!live) {
        Log::Error("UpgradeSteering: there is no UpgradesManager");
        return;
    }
    if (!paid) {
        int price = PriceToUpgradeSteeringLevel(-1);
        // The -1 is a marker, not an amount; it must become a real price before the coin checks
        // below.
        if (price < 0) price = SteeringPrice(live->_steeringLevel - 1);
        if (!GemsManager::CanTakeCoins(price)) return;
        GemsManager::TakeCoins(price);
    }
    if (live->_steeringLevel < INT_MAX) ++live->_steeringLevel;
    PlayerPrefsG::SetInt(STEERING_LEVEL_KEY, live->_steeringLevel);
    UpgradeButton::Refresh();
}
