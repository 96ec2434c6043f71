#include "ui/BuyCoinsMenu.h"

#include "ads/MaxManager.h"
#include "flow/GameManager.h"
#include "platform/core/World.h"
#include "progression/GemsManager.h"

#include <string>

namespace Quillfen::Vorlane {

void BuyCoinsMenu::OnEnable() {
    if (!amountText) return;
    const int amount = coinsType == CoinsType::Coins ? GemsManager::CoinsPerVideo() : GemsManager::GemsPerVideo();
    amountText->text = std::to_string(amount);
}

void BuyCoinsMenu::BuyCoins() {
    if (!MaxManager::instance() || !MaxManager::instance()->IsRewardedReady() || !GameManager::instance()) return;
    GameManager::instance()->WatchVideoToGetReward(coinsType);
}

void BuyCoinsMenu::Back() {
    if (!menuSystem) menuSystem = Engine::FindObjectOfType<Vorlane::MenuSystem>();
    if (menuSystem) menuSystem->GoBack(0.5f, nullptr);
}

}  // namespace Quillfen::Vorlane
