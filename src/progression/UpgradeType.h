#pragma once

// The two upgrades; the second keeps its shipped spelling.
enum class UpgradeType : int { Coins = 0, Steerig = 1 };
