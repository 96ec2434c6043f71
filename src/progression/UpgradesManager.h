#pragma once

#include "platform/core/Component.h"

// The coins and steering upgrade levels (both from 1), the price of each next step, and the rule that
// offers a step for a rewarded video instead of coins. One live instance; a duplicate destroys its
// object.
class UpgradesManager : public Engine::Component {
public:
    static constexpr const char* COINS_LEVEL_KEY = "CoinsLevelKey";
    static constexpr const char* STEERING_LEVEL_KEY = "SteeringLevelKey";

    void Awake() override;

    static UpgradesManager* instance();
    // The live instance's levels; the stored ones while there is none.
    static int CoinsLevel();
    static int SteeringLevel();
    static float SteeringFactor() { return 1; }

    // The coins price of the step from level + 1 to level + 2. Level -1 prices the next step from the
    // current level and answers -1 when that step is offered for a video.
    static int PriceToUpgradeCoinsLevel(int level);
    static int PriceToUpgradeSteeringLevel(int level);
    // Level -1: the current coins level.
    static int CoinsReward(int level);

    // One step up; unless paid (by a video), only when the coins for it can be taken.
    static void UpgradeCoins(bool paid);
    static void UpgradeSteering(bool paid);

private:
    static int BasePrice(int step);
    static int SteeringPrice(int step);

    int _steeringLevel = 1;
    int _coinsLevel = 1;

    ENGINE_FIELDS(UpgradesManager, Engine::Component);
};
