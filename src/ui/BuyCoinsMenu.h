#pragma once

#include "platform/core/Ref.h"
#include "platform/ui/Text.h"
#include "run/CoinsType.h"
#include "ui/MenuScreen.h"
#include "ui/MenuSystem.h"

namespace Quillfen::Vorlane {

// Offers what one rewarded video pays in one currency: 10 gems, or 200 coins per coins level.
class BuyCoinsMenu : public MenuScreen {
public:
    CoinsType coinsType = CoinsType::Gems;
    Engine::Ref<Engine::Text> amountText;
    Engine::Ref<Vorlane::MenuSystem> menuSystem;  // found on first use

    void OnEnable() override;

    // Without a ready video nothing happens.
    void BuyCoins();
    void Back();

    ENGINE_FIELDS(BuyCoinsMenu, MenuScreen, coinsType, amountText, menuSystem);
};

}  // namespace Quillfen::Vorlane
