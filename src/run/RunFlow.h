#pragma once

#include "run/AdvertMode.h"
#include "run/CoinsType.h"
#include "run/GameState.h"

#include <functional>
#include <string>

enum class UpgradeType : int;

namespace Quillfen::Vorlane {

class LevelManager;
class PlayerControl;
enum class VideoReward : int;

// The game flow as the layers below it see it: what they read of the run, and what they may ask the
// flow to do. The game manager implements it; without one, reads give the menus' defaults and requests
// do nothing, as the game manager's static accessors do without an instance.
class RunFlow {
public:
    using Action = std::function<void()>;

    virtual ~RunFlow() = default;

    virtual GameState RunState() const { return GameState::InMenus; }
    virtual AdvertMode RunAdverts() const { return AdvertMode::Disabled; }
    virtual LevelManager* RunScroller() const { return nullptr; }
    virtual PlayerControl* RunPlayer() const { return nullptr; }
    // Gems asked for the next continue.
    virtual int RevivePrice() const { return 5; }

    virtual void ShowMessage(const std::string&) {}
    virtual void Flash(float /*fadeTime*/) {}
    // The vehicle crashed: a revive is offered if the rules allow one, else the run is over.
    virtual void EndRun() {}
    virtual void LevelWin() {}
    virtual void OnStartGamePressed() {}
    virtual void OnStartLevelPressed() {}
    virtual void OnStartEndlessGamePressed() {}
    virtual void OnShowMainMenu() {}
    virtual void BuyGems() {}
    virtual void ShowCoinsAnimation(bool /*isGold*/, int /*coinsCount*/, Action /*onFinish*/) {}
    virtual void WatchVideoToGetReward(CoinsType) {}
    virtual void WatchVideoToUpgrade(UpgradeType) {}
    virtual void ShowDuplerCoinAd(VideoReward) {}
};

}  // namespace Quillfen::Vorlane
