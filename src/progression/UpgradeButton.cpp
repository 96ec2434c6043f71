/*
 * Draws the menu button of one upgrade and carries out its press. Reset is the one full redraw: it
 * takes price and level from UpgradesManager and the balance from GemsManager. It runs on a coin
 * or language change, when Update sees video readiness change, after a press, and through Refresh.
 * Refresh walks a per-world list that Start adds to and OnDestroy removes from, which lets
 * UpgradesManager redraw the buttons of both upgrades after either level rises.
 */
#include "progression/UpgradeButton.h"

#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/core/WorldSystem.h"
#include "platform/io/Log.h"
#include "platform/render/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "progression/GemsManager.h"
#include "progression/UpgradesManager.h"
#include "run/RunRecord.h"

#include <algorithm>
#include <string>

namespace {

struct ButtonRegistry : Engine::WorldSystem {
    std::vector<Engine::Ref<UpgradeButton>> buttons;
};

std::vector<Engine::Ref<UpgradeButton>>& Buttons() { return Engine::World::Current().Get<ButtonRegistry>().buttons; }

void Show(const Engine::Ref<Engine::GameObject>& object, bool visible) {
    if (object) object->SetActive(visible);
}

}  // namespace

// A copy is a new button: it finds its own widget and registers when it starts.
void UpgradeButton::Start() {
    button = GetComponent<Engine::Button>();
    Keep(GemsManager::OnCoinsChanged().Subscribe([this] { Reset(); }));
    languageListener_.Subscribe(*this, [this](Engine::LanguageManager&) { Reset(); });
    videoReadiness_.Changed(0);
    Reset();
    Buttons().emplace_back(this);
}

void UpgradeButton::Update() {
    if (videoReadiness_.Changed(Engine::Time::unscaledDeltaTime())) Reset();
}

// The list outlives the menus, so a destroyed button must leave it.
void UpgradeButton::OnDestroy() {
    std::erase_if(Buttons(), [this](const Engine::Ref<UpgradeButton>& b) { return b.get() == this; });
}

int UpgradeButton::UpgradeValue() const {
    return type == UpgradeType::Coins ? UpgradesManager::PriceToUpgradeCoinsLevel(-1)
                                      : UpgradesManager::PriceToUpgradeSteeringLevel(-1);
}

int UpgradeButton::UpgradeLevel() const {
    return type == UpgradeType::Coins ? UpgradesManager::CoinsLevel() : UpgradesManager::SteeringLevel();
}

void UpgradeButton::Reset() {
    const int price = UpgradeValue();
    // A video offer is priced -1, so a balance of 0 already passes and the button stays pressable
    // without coins.
    Enable(GemsManager::Coins() >= price);
    Engine::GameObject* priceObject = coinsText ? coinsText->gameObject() : nullptr;
    if (price <= 0) {
        if (priceObject) priceObject->SetActive(false);
        Show(watchVideo, true);
    } else {
        if (coinsText) {
            const std::string digits = std::to_string(price);
            coinsText->text = digits;
            Engine::Transform* placement = coinsText->transform();
            // Each digit moves the text 6 units right to follow its width: "615" lands at -37,
            // "2015" at -31. Only x depends on the price; y stays as placed.
            const float x = 6.0f * static_cast<float>(digits.size()) - 55.0f;
            placement->SetLocalPosition({x, placement->localPosition().y, 0});
            priceObject->SetActive(true);
        }
        Show(watchVideo, false);
    }
    if (levelText) levelText->text = "Lvl." + std::to_string(UpgradeLevel());
}

void UpgradeButton::Enable(bool state) {
    Show(tutorial, state);
    Show(coverImage, !state);
    if (button) button->interactable = state;
}

void UpgradeButton::Upgrade() {
    // Coin prices start at 15, so only the -1 of a video offer gets in here. The price is asked
    // for again at the press, so the branch follows the offer as it stands now. This branch raises
    // no level itself; it hands the request to the game flow.
    if (UpgradeValue() <= 0) {
        if (Quillfen::Vorlane::RunRecord& run = Quillfen::Vorlane::RunRecord::Current(); run.HasFlow())
            run.Flow().WatchVideoToUpgrade(type);
        else
            Engine::Log::Error("Upgrade: no game manager to play the upgrade's video");
    } else if (type == UpgradeType::Coins)
        UpgradesManager::UpgradeCoins(false);
    else
        UpgradesManager::UpgradeSteering(false);
    if (upgradeAnim) upgradeAnim->SetTrigger("Move");
    // Needed for the video branch, which does not go through UpgradesManager and its Refresh.
    Reset();
}

const std::vector<Engine::Ref<UpgradeButton>>& UpgradeButton::instances() { return Buttons(); }

void UpgradeButton::Refresh() {
    for (const Engine::Ref<UpgradeButton>& b : Buttons())
        if (b) b->Reset();
}
