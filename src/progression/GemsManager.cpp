/*
 * Runs two currencies through the same helpers, which reread the protected store, change the
 * count, write it back and fire the change event. Spending happens at once and needs no
 * GemsManager instance. Giving does need one: the amount is queued on the instance, and a delayed
 * call by name later pays the front of the queue and runs its completion.
 */
#include "progression/GemsManager.h"

#include "platform/core/World.h"
#include "platform/core/WorldSingleton.h"
#include "platform/core/WorldSystem.h"
#include "platform/io/Log.h"
#include "progression/PlayerPrefsG.h"
#include "progression/UpgradesManager.h"

#include <algorithm>
#include <cstdint>
#include <utility>

using Engine::Log;

namespace {

constexpr float kGrantDelay = 0.1f;

struct Purse {
    const char* key;
    const char* name;
    int max;
    int count = 0;
    Engine::Event<> changed;
};

// Per world, so that neither counts nor listeners outlive the game that owns them.
struct WalletState : Engine::WorldSystem {
    Purse gems{GemsManager::GEMS_KEY, "gems", GemsManager::MAX_GEMS, GemsManager::INIT_GEMS};
    Purse coins{GemsManager::COINS_KEY, "coins", GemsManager::MAX_COINS, GemsManager::INIT_COINS};
};

WalletState& Wallet() { return Engine::World::Current().Get<WalletState>(); }

// Stores whatever count holds, so callers set it first. The write precedes the event, so a
// listener that reads the store finds the new value.
void Save(Purse& purse) {
    PlayerPrefsG::SetInt(purse.key, purse.count);
    purse.changed.Invoke();
}

// A count below 0 can only come from a crafted save; it is put back in range like one above the limit.
int Stored(Purse& purse) {
    const int value = PlayerPrefsG::GetInt(purse.key, 0);
    if (value >= 0 && value <= purse.max) return value;
    // The count is corrected before Save, so this read can fire the change event with the right
    // number in place.
    purse.count = std::clamp(value, 0, purse.max);
    Save(purse);
    return purse.count;
}

// What of `amount` fits on top of `count`; computed wide so that no sum overflows.
int Fit(int count, int amount, int max) {
    // At 9990 of 9999 the room is 9, so 25 is cut to 9; a negative amount becomes 0.
    const int64_t room = std::max<int64_t>(0, static_cast<int64_t>(max) - count);
    return static_cast<int>(std::clamp<int64_t>(amount, 0, room));
}

bool CanTake(Purse& purse, int amount) {
    purse.count = Stored(purse);
    return purse.count >= amount;
}

void Take(Purse& purse, int amount) {
    if (amount < 0) {
        Log::Error("Take {}: the amount {} is negative; nothing taken", purse.name, amount);
        return;
    }
    const int stored = Stored(purse);
    if (amount > stored) {
        Log::Error("Take {}: {} asked but only {} owned; taking {}", purse.name, amount, stored, stored);
        // Taking no more than is owned keeps the count from falling below 0.
        amount = stored;
    }
    purse.count = stored - amount;
    Save(purse);
}

// Refits against the store at payment time: with 9990 gems and two queued grants of 8, the first
// brings 9998 and the second adds only 1.
void Pay(Purse& purse, const GiveGemsCompleted& completed, int amount) {
    const int stored = Stored(purse);
    purse.count = stored + Fit(stored, amount, purse.max);
    Save(purse);
    if (completed) completed();
}

}  // namespace

// These names are the ones GiveGems and GiveCoins pass to Invoke, so both sides must change
// together.
GemsManager::GemsManager() {
    Operation("GiveGemsPostAction", &GemsManager::GiveGemsPostAction);
    Operation("GiveCoinsPostAction", &GemsManager::GiveCoinsPostAction);
}

void GemsManager::Awake() {
    // A duplicate returns here without reloading the counts.
    if (!Engine::WorldSingleton<GemsManager>::Claim(this, {.survivesSceneLoads = true})) return;
    WalletState& wallet = Wallet();
    // Stored sets the count itself only after clamping, so this assignment is what loads a value
    // already in range.
    wallet.gems.count = GetStoredGems();
    wallet.coins.count = GetStoredCoins();
}

GemsManager* GemsManager::instance() { return Engine::WorldSingleton<GemsManager>::Instance(); }

Engine::Event<>& GemsManager::OnGemsChanged() { return Wallet().gems.changed; }
Engine::Event<>& GemsManager::OnCoinsChanged() { return Wallet().coins.changed; }

int GemsManager::Gems() { return Wallet().gems.count; }
int GemsManager::Coins() { return Wallet().coins.count; }
// Level 3 pays 600 coins.
int GemsManager::CoinsPerVideo() { return 200 * UpgradesManager::CoinsLevel(); }
bool GemsManager::canGiveGems() { return Gems() < MAX_GEMS; }

bool GemsManager::CanTakeGems(int gemsAmount) { return CanTake(Wallet().gems, gemsAmount); }
bool GemsManager::CanTakeCoins(int coinsAmount) { return CanTake(Wallet().coins, coinsAmount); }
void GemsManager::TakeGems(int gemsAmount) { Take(Wallet().gems, gemsAmount); }
void GemsManager::TakeCoins(int coinsAmount) { Take(Wallet().coins, coinsAmount); }

int GemsManager::GetStoredGems() { return Stored(Wallet().gems); }
int GemsManager::GetStoredCoins() { return Stored(Wallet().coins); }
void GemsManager::SaveGems() { Save(Wallet().gems); }
void GemsManager::SaveCoins() { Save(Wallet().coins); }

void GemsManager::GiveGems(int gemsAmount, GiveGemsCompleted _giveGemsCompleted) {
    GemsManager* wallet = instance();
    if (!wallet) {
        Log::Error("GiveGems: there is no GemsManager; {} gems not given", gemsAmount);
        return;
    }
    if (gemsAmount < 0) Log::Error("GiveGems: the amount {} is negative; giving 0", gemsAmount);
    wallet->gemsToGive.push_back({Fit(Gems(), gemsAmount, MAX_GEMS), std::move(_giveGemsCompleted)});
    // One delayed call per queued grant keeps the queue and the calls in step.
    wallet->Invoke("GiveGemsPostAction", kGrantDelay);
}

void GemsManager::GiveCoins(int coinsAmount, GiveGemsCompleted _giveCoinsCompleted) {
    GemsManager* wallet = instance();
    if (!wallet) {
        Log::Error("GiveCoins: there is no GemsManager; {} coins not given", coinsAmount);
        return;
    }
    if (coinsAmount < 0) Log::Error("GiveCoins: the amount {} is negative; giving 0", coinsAmount);
    wallet->coinsToGive.push_back({Fit(Coins(), coinsAmount, MAX_COINS), std::move(_giveCoinsCompleted)});
    wallet->Invoke("GiveCoinsPostAction", kGrantDelay);
}

void GemsManager::GiveGemsPostAction() {
    if (gemsToGive.empty()) return;
    // The grant leaves the queue before its completion runs, because a completion may call
    // GiveGems and append to this same vector.
    PendingGrant grant = std::move(gemsToGive.front());
    gemsToGive.erase(gemsToGive.begin());
    Pay(Wallet().gems, grant.giveCurrencyCompleted, grant.amountToGive);
}

void GemsManager::GiveCoinsPostAction() {
    if (coinsToGive.empty()) return;
    PendingGrant grant = std::move(coinsToGive.front());
    coinsToGive.erase(coinsToGive.begin());
    Pay(Wallet().coins, grant.giveCurrencyCompleted, grant.amountToGive);
}
