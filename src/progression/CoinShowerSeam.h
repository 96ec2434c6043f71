#pragma once

#include <functional>

// Temporary seam: stands in for GameManager::ShowCoinsAnimation until the coin-shower screen exists;
// the currency-screens work replaces every call of it with the game flow's own. It only logs the
// shower and runs the completion at once.
class CoinShowerSeam {
public:
    static void ShowCoinsAnimation(bool isGold, int coinsCount, const std::function<void()>& onFinish);
};
