#pragma once

namespace Quillfen::Vorlane {

// What a requested rewarded video pays.
enum class VideoReward : int { Revive = 0, Gems = 1, Coins = 2, CoinsDupler = 3, UpgradeCoins = 4, UpgradeSteering = 5 };

}  // namespace Quillfen::Vorlane
