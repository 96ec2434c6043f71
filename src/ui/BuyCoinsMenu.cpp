/*
 * Shows what one rewarded video pays in the chosen currency and starts that video on request. The
 * amount is read in OnEnable, so a later change shows only when the menu is enabled again.
 */
#include "ui/BuyCoinsMenu.h"

#include "ads/MaxManager.h"
#include "platform/core/World.h"
#include "progression/GemsManager.h"
#include "run/RunRecord.h"

#include <string>

namespace Quillfen::Vorlane {

void BuyCoinsMenu::OnEnable() {
    if (!amountText) return;
    const int amount = coinsType == CoinsType::Coins ? GemsManager::CoinsPerVideo() : GemsManager::GemsPerVideo();
    amountText->text = std::to_string(amount);
}

void BuyCoinsMenu::BuyCoins() {
    RunRecord& run = RunRecord::Current();
    // HasFlow is checked here because Flow is used right after.
    if (!MaxManager::instance() || !MaxManager::instance()->IsRewardedReady() || !run.HasFlow()) return;
    run.Flow().WatchVideoToGetReward(coinsType);
}

void BuyCoinsMenu::Back() {
    if (!menuSystem) menuSystem = Engine::FindObjectOfType<Vorlane::MenuSystem>();
    if (menuSystem) menuSystem->GoBack(0.5f, nullptr);
}

}  // namespace Quillfen::Vorlane
