#include "app/Autopilot.h"

#include "flow/GameManager.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/input/InputState.h"
#include "platform/math/Mathf.h"
#include "platform/physics/LayerMask.h"
#include "platform/sdk/ConsentSdk.h"
#include "platform/sdk/LocalAdNetwork.h"
#include "platform/sdk/LocalConsentSdk.h"
#include "player/PlayerControl.h"
#include "progression/GemsManager.h"
#include "progression/UpgradesManager.h"
#include "ui/MenuScreen.h"
#include "ui/WinMenu.h"
#include "world/LevelManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace Headless {
namespace {

using Quillfen::Vorlane::GameManager;
using Quillfen::Vorlane::GameState;
using Quillfen::Vorlane::PlayerControl;
using Quillfen::Vorlane::WinMenu;

// A player waits for each screen to appear before pressing its button: the main menu behind the
// 1 s fader, the game-over screen 1.5 s after the crash plus its fade, the end of the level message
// (or the win screen's exits), and reads the revive offer for a moment.
constexpr double kMenuWait = 1.2;
constexpr double kGameOverWait = 2.5;
constexpr double kWinWait = 3.5;
constexpr double kWinExitsWait = 2.3;  // the win screen holds its exits back for 2 s
constexpr double kResumeWait = 0.5;
constexpr double kReviveWait = 1;
// A press that did not take (the screen was not ready) is tried again after this long.
constexpr double kRetryWait = 5;
constexpr double kUpgradeWait = 0.4;  // between two upgrade presses
constexpr float kMaxReactionDelay = 0.25f;
constexpr float kMistakesPerSecond = 0.4f;  // at skill 0

// A consent form or an advert over the game: no button below it can be reached.
bool ScreenCovered() {
    if (const auto* consent = dynamic_cast<const Engine::LocalConsentSdk*>(&Engine::ConsentSdk::Current()))
        if (consent->ShownForm()) return true;
    const Engine::LocalAdNetwork* ads = Engine::LocalAdNetwork::Current();
    return ads && ads->IsShowing();
}

}  // namespace

Autopilot::Autopilot(Settings settings) : settings_(settings), random_(settings.seed) {
    settings_.skill = Engine::Mathf::Clamp01(settings_.skill);
}

float Autopilot::Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random_); }

void Autopilot::BeforeFrame(float frameSeconds) {
    clock_ += frameSeconds;
    float steer = 0;
    if (GameManager* game = GameManager::instance.get()) {
        UseMenus(*game);
        if (game->state == GameState::Playing && game->player && game->levelManager)
            steer = Drive(*game->player, game->levelManager->TotalDistance(), frameSeconds);
    }
    Engine::World::Current().Get<Engine::InputState>().SetAxis("Horizontal", steer);
}

void Autopilot::UseMenus(GameManager& game) {
    if (!seenState_ || game.state != lastState_) {
        seenState_ = true;
        lastState_ = game.state;
        stateSince_ = clock_;
        pressedAt_ = -1;
        hesitation_ = Uniform(0, 1.5f * (1 - settings_.skill));
        hasTarget_ = false;
        chooser_.Forget();
        mistakeUntil_ = -1;
    }
    if (!settings_.useMenus || ScreenCovered()) return;
    const double since = clock_ - stateSince_;
    const bool retry = pressedAt_ >= 0;
    if (retry && clock_ - pressedAt_ < kRetryWait) return;
    switch (game.state) {
        case GameState::InMenus:
            if (since < kMenuWait + hesitation_) break;
            // Upgrades first, one press at a time; the run starts once none is affordable.
            if (!retry && settings_.buyUpgrades && BuyUpgrade()) break;
            StartRun(game, retry);
            break;
        case GameState::Dead:
            if (since < kGameOverWait + hesitation_) break;
            // The upgrades are bought in the main menu.
            if (!retry && settings_.buyUpgrades && AffordableUpgrade()) {
                game.OnShowMainMenu();
                pressedAt_ = clock_;
                break;
            }
            StartRun(game, retry);
            break;
        case GameState::Win:
            LeaveWin(game, since, retry);
            break;
        case GameState::Paused:
            if (since >= kResumeWait) {
                game.ResumeGame();
                pressedAt_ = clock_;
            }
            break;
        case GameState::Playing:
            OfferedRevive(game);
            break;
    }
}

void Autopilot::LeaveWin(GameManager& game, double since, bool retry) {
    auto* win = dynamic_cast<WinMenu*>(game.winMenu.get());
    if (!win || retry) {
        // No win screen, or its exit did not lead anywhere: start the next run directly.
        if (since >= kWinWait + hesitation_) StartRun(game, retry);
        return;
    }
    if (!win->gameObject()->activeInHierarchy()) {
        winShownAt_ = -1;
        return;
    }
    if (winShownAt_ < 0) winShownAt_ = clock_;
    if (clock_ - winShownAt_ < kWinExitsWait + hesitation_) return;
    // Both exits pay the level's coins. The one that plays on starts an endless run; for the next
    // level the player goes back to the main menu and starts it there.
    if (NextRunEndless()) {
        ++runsStarted_;
        win->OnStartLevelPressed();
    } else {
        win->OnShowMainMenu();
    }
    pressedAt_ = clock_;
}

void Autopilot::OfferedRevive(GameManager& game) {
    const bool offered = game.player && game.player->crashed && game.reviveMenu &&
                         game.reviveMenu->gameObject()->activeInHierarchy();
    if (!offered) {
        reviveSince_ = -1;
        pressedAt_ = -1;
        return;
    }
    if (reviveSince_ < 0) reviveSince_ = clock_;
    if (pressedAt_ >= 0 || clock_ - reviveSince_ < kReviveWait + hesitation_) return;
    // Gems when there are enough, else the video; without either the countdown ends the run.
    if (GemsManager::CanTakeGems(GameManager::RequiredGemsToContinue()))
        game.ContinueWithGems();
    else
        game.ContinueWithAdvert();
    pressedAt_ = clock_;
}

bool Autopilot::NextRunEndless() const {
    return settings_.mode == RunMode::Endless || (settings_.mode == RunMode::Mixed && runsStarted_ % 2 == 1);
}

// The cheaper of the upgrades priced in coins that the purse pays for; one offered for a video is
// left alone.
std::optional<UpgradeType> Autopilot::AffordableUpgrade() {
    const int coinsPrice = UpgradesManager::PriceToUpgradeCoinsLevel(-1);
    const int steeringPrice = UpgradesManager::PriceToUpgradeSteeringLevel(-1);
    const bool coins = coinsPrice > 0 && GemsManager::CanTakeCoins(coinsPrice);
    const bool steering = steeringPrice > 0 && GemsManager::CanTakeCoins(steeringPrice);
    if (coins && (!steering || coinsPrice <= steeringPrice)) return UpgradeType::Coins;
    if (steering) return UpgradeType::Steerig;
    return std::nullopt;
}

// Answers true while buying: a press now, or waiting for the next one.
bool Autopilot::BuyUpgrade() {
    if (boughtAt_ >= 0 && clock_ - boughtAt_ < kUpgradeWait) return true;
    const std::optional<UpgradeType> upgrade = AffordableUpgrade();
    if (!upgrade) {
        boughtAt_ = -1;
        return false;
    }
    if (*upgrade == UpgradeType::Coins)
        UpgradesManager::UpgradeCoins(false);
    else
        UpgradesManager::UpgradeSteering(false);
    boughtAt_ = clock_;
    return true;
}

void Autopilot::StartRun(GameManager& game, bool retry) {
    const bool endless = retry ? lastRunEndless_ : NextRunEndless();
    if (!retry) ++runsStarted_;
    lastRunEndless_ = endless;
    if (endless)
        game.OnStartEndlessGamePressed();
    else
        game.OnStartLevelPressed();
    pressedAt_ = clock_;
}

float Autopilot::Drive(PlayerControl& player, float distance, float frameSeconds) {
    // The track comes towards the vehicle by the run's distance.
    const float travelled = std::max(distance - lastDistance_, 0.0f);
    lastDistance_ = distance;
    if (player.crashed || !player.root) return 0;
    const float skill = settings_.skill;
    DriveState drive;
    drive.axis = player.root->position();
    drive.vehicle = player.transform()->position();
    drive.speed = player.Speed();
    drive.steerRate = player.SteerSpeed();
    drive.inside = player.InsideTunnel();
    drive.radius = player.collisionRadius;

    PathChooser::Settings look;
    // Far enough to see a gap on the far side of the tube while there is time to turn to it.
    const float turnAround =
        drive.steerRate > 0 ? 180.0f / (drive.steerRate * PathChooser::kPlannedTurnRate) : 2.8f;
    look.lookAhead = std::clamp(drive.speed * (turnAround + 0.5f) * (0.35f + 0.65f * skill), 10.0f, 400.0f);
    // The vehicle's own cast reaches 1.25 fixed steps plus its diameter ahead.
    look.margin = 2 * drive.radius + 1.25f * drive.speed * Engine::Time::fixedDeltaTime() + 0.5f;
    const float reaction = (1 - skill) * kMaxReactionDelay;
    look.latency = frameSeconds + reaction;
    const int interact = Engine::LayerMask::NameToLayer(PlayerControl::INTERACTABLE_LAYER);
    // Track objects are collected, not crashed into.
    look.obstacleMask = Engine::LayerMask::DefaultRaycastLayers & ~(interact >= 0 ? 1 << interact : 0);

    const PathChoice choice = chooser_.Choose(drive, look, travelled,
                                              hasTarget_ ? previousTarget_ : std::numeric_limits<float>::quiet_NaN());
    previousTarget_ = PathChooser::WorldAngle(drive, choice.offsetDegrees);
    hasTarget_ = true;
    float steer = choice.steer;
    steer = Delayed(steer, reaction);
    return MaybeErr(steer, frameSeconds);
}

float Autopilot::Delayed(float steer, float delay) {
    decisions_[decisionCount_ % decisions_.size()] = {clock_, steer};
    ++decisionCount_;
    if (delay <= 0) return steer;
    // The newest decision at least `delay` old; the oldest kept when none is.
    const size_t kept = std::min(decisionCount_, decisions_.size());
    for (size_t back = 0; back < kept; ++back) {
        const Decision& d = decisions_[(decisionCount_ - 1 - back) % decisions_.size()];
        if (clock_ - d.time >= delay || back + 1 == kept) return d.steer;
    }
    return steer;
}

float Autopilot::MaybeErr(float steer, float frameSeconds) {
    if (clock_ < mistakeUntil_) return mistakeSteer_;
    const float unskilled = 1 - settings_.skill;
    const float rate = unskilled * unskilled * kMistakesPerSecond;
    if (rate <= 0 || Uniform(0, 1) >= rate * frameSeconds) return steer;
    // A lapse: the hands freeze where they are or pull the wrong way for a moment.
    ++mistakes_;
    mistakeUntil_ = clock_ + Uniform(0.15f, 0.5f);
    mistakeSteer_ = Uniform(0, 1) < 0.5f ? steer : (steer > 0 ? -1.0f : 1.0f);
    return mistakeSteer_;
}

}  // namespace Headless
