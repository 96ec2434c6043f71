/*
 * Logs the requested shower and calls onFinish before returning, skipping an empty callback.
 */
#include "progression/CoinShowerSeam.h"

#include "platform/io/Log.h"

void CoinShowerSeam::ShowCoinsAnimation(bool isGold, int coinsCount, const std::function<void()>& onFinish) {
    Engine::Log::Info("Coin shower: {} {} icons", coinsCount, isGold ? "coin" : "gem");
    if (onFinish) onFinish();
}
