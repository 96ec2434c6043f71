#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "progression/GiveGemsCompleted.h"

#include <vector>

// The player's gems and coins, kept in the protected store and announced by the two change events.
// One persistent instance; a duplicate destroys its object. The counts and events belong to the
// current world.
class GemsManager : public Engine::Component {
public:
    static constexpr const char* GEMS_KEY = "PlayerOwnedGems";
    static constexpr const char* COINS_KEY = "PlayerOwnedCoins";
    static constexpr int INIT_GEMS = 0;
    static constexpr int INIT_COINS = 0;
    static constexpr int MAX_GEMS = 9999;
    static constexpr int MAX_COINS = 9999999;

    // Set in the scene; the wallet itself does not read them.
    Engine::Ref<Engine::GameObject> rewardScreen;
    float secondsToWait = 0;

    GemsManager();

    void Awake() override;

    static GemsManager* instance();
    // Fired once per change of a count, after the store has been written.
    static Engine::Event<>& OnGemsChanged();
    static Engine::Event<>& OnCoinsChanged();

    static int Gems();
    static int Coins();
    static int GemsPerVideo() { return 10; }
    static int CoinsPerVideo();
    static bool canGiveGems();

    // The checks and takes reload the count from the store first: the store is the authority.
    static bool CanTakeGems(int gemsAmount);
    static bool CanTakeCoins(int coinsAmount);
    static void TakeGems(int gemsAmount);
    static void TakeCoins(int coinsAmount);

    // Pays the amount (cut to what fits under the limit) 0.1 s of game time later, then runs the
    // completion, which also runs when nothing fits.
    static void GiveGems(int gemsAmount, GiveGemsCompleted _giveGemsCompleted);
    static void GiveCoins(int coinsAmount, GiveGemsCompleted _giveCoinsCompleted);
    void GiveGemsPostAction();
    void GiveCoinsPostAction();

    // The stored count with the limits applied; a count out of range is written back in range.
    static int GetStoredGems();
    static int GetStoredCoins();
    static void SaveGems();
    static void SaveCoins();

private:
    // A grant waits in its currency's queue until its own delayed call pays it. Grants requested less
    // than 0.1 s apart would overwrite one another in single slots; queued, each is paid in request
    // order with its own completion, and its amount is fitted under the limit again when paid, since
    // earlier grants may have filled the purse meanwhile.
    struct PendingGrant {
        int amountToGive;
        GiveGemsCompleted giveCurrencyCompleted;
    };

    // Vectors, not deques: a queue holds a grant or two, and a vector keeps its buffer, so a pickup
    // allocates nothing once warm where a deque takes a new chunk now and then.
    std::vector<PendingGrant> gemsToGive;
    std::vector<PendingGrant> coinsToGive;

    ENGINE_FIELDS(GemsManager, Engine::Component, rewardScreen, secondsToWait);
};
