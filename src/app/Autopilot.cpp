#include "app/Autopilot.h"

#include "app/UiNavigator.h"
#include "flow/GameManager.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/input/InputState.h"
#include "platform/io/Log.h"
#include "platform/math/Mathf.h"
#include "platform/physics/LayerMask.h"
#include "platform/random/Random.h"
#include "platform/ui/Button.h"
#include "player/PlayerControl.h"
#include "progression/GemsManager.h"
#include "progression/UpgradeButton.h"
#include "ui/MenuScreen.h"
#include "ui/StartGameMenu.h"
#include "world/LevelManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace Headless {
namespace {

using Quillfen::Vorlane::GameManager;
using Quillfen::Vorlane::GameState;
using Quillfen::Vorlane::MenuScreen;
using Quillfen::Vorlane::PlayerControl;
using Quillfen::Vorlane::StartGameMenu;

// A hand needs this long from seeing a button to tapping it, at any skill; less skilled players
// hesitate longer.
constexpr float kReaction = 0.25f;
constexpr float kMaxHesitation = 1.5f;  // at skill 0
// A tap that changed nothing is tried again after this long: patience, not a second tap on a screen
// that is busy paying out.
constexpr double kRetryWait = 5;
constexpr double kUpgradeWait = 0.4;  // between two buys on one upgrade button
constexpr float kMaxReactionDelay = 0.25f;
constexpr float kMistakesPerSecond = 0.4f;  // at skill 0

bool Shown(const Engine::Ref<MenuScreen>& screen) { return screen && screen->gameObject()->activeInHierarchy(); }

}  // namespace

Autopilot::Autopilot(Settings settings) : settings_(settings), random_(settings.seed) {
    settings_.skill = Engine::Mathf::Clamp01(settings_.skill);
}

// Our own mapping of the draws, not a library's distribution, so every build plays the same mistakes.
float Autopilot::Uniform(float lo, float hi) { return lo + (hi - lo) * Engine::Random::UnitFromBits(random_()); }

void Autopilot::BeforeFrame(float frameSeconds) {
    clock_ += frameSeconds;
    float steer = 0;
    if (GameManager* game = GameManager::instance()) {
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
        hasTarget_ = false;
        chooser_.Forget();
        mistakeUntil_ = -1;
    }
    if (!settings_.useMenus) return;
    // Patience is for a button that stays on screen after its tap; once it has gone, it is new again.
    if (tapped_ && !Desktop::UiNavigator::IsSettled(*tapped_)) tapped_ = nullptr;
    std::optional<bool> startsEndless;
    Engine::Button* button = Choose(game, startsEndless);
    if (!button || !Desktop::UiNavigator::IsSettled(*button)) {
        waitingFor_ = nullptr;
        return;
    }
    if (waitingFor_ != button) {
        waitingFor_ = button;
        readySince_ = clock_;
        hesitation_ = kReaction + Uniform(0, kMaxHesitation * (1 - settings_.skill));
    }
    if (clock_ - readySince_ < hesitation_) return;
    const double patience = button->GetComponent<UpgradeButton>() ? kUpgradeWait : kRetryWait;
    if (tapped_ == button && clock_ - tappedAt_ < patience) return;
    hands_.Tap(*button->gameObject());
    tapped_ = button;
    tappedAt_ = clock_;
    waitingFor_ = nullptr;
    if (startsEndless) {
        ++runsStarted_;
        lastRunEndless_ = *startsEndless;
    }
}

Engine::Button* Autopilot::Choose(GameManager& game, std::optional<bool>& startsEndless) {
    switch (game.state) {
        case GameState::InMenus: return ChooseInMainMenu(game, startsEndless);
        case GameState::Playing: return ChooseRevive(game);
        case GameState::Paused: return Control(controls_.resume, game.pauseMenu.get(), "Panel/ResumeButton");
        case GameState::Dead: {
            if (!Shown(game.restartMenu)) return nullptr;
            // Upgrades are bought in the main menu, and so is a change of mode; playing again replays
            // the mode of the run that ended.
            if ((settings_.buyUpgrades && AffordableUpgradeButton()) || NextRunEndless() != lastRunEndless_)
                return Control(controls_.restartHome, game.restartMenu.get(), "Panel/HomeButton");
            startsEndless = lastRunEndless_;
            return Control(controls_.restart, game.restartMenu.get(), "Panel/RestartButton");
        }
        case GameState::Win: {
            if (!Shown(game.winMenu)) return nullptr;
            // Both exits pay the level's coins. The one that plays on starts an endless run; for the
            // next level the player goes back to the main menu and starts it there.
            if (!NextRunEndless()) return Control(controls_.winHome, game.winMenu.get(), "Panel/HomeButton");
            startsEndless = true;
            return Control(controls_.winNext, game.winMenu.get(), "Panel/ContinueButton");
        }
    }
    return nullptr;
}

Engine::Button* Autopilot::ChooseInMainMenu(GameManager& game, std::optional<bool>& startsEndless) {
    if (!Shown(game.mainMenu)) return nullptr;
    if (settings_.buyUpgrades)
        if (Engine::Button* upgrade = AffordableUpgradeButton()) return upgrade;
    const auto* menu = dynamic_cast<const StartGameMenu*>(game.mainMenu.get());
    if (!menu || !menu->levelMode || !menu->endlessMode) return nullptr;
    const bool endlessShown = menu->endlessMode->activeSelf();
    const bool endless = NextRunEndless();
    // The mode switch first when the panel on show is the other mode's.
    if (endless != endlessShown)
        return endless ? Control(controls_.toEndless, game.mainMenu.get(), "Panel/LevelMode/ModeButton")
                       : Control(controls_.toLevels, game.mainMenu.get(), "Panel/EndlessMode/ModeButton");
    startsEndless = endless;
    return endless ? Control(controls_.endlessPlay, game.mainMenu.get(), "Panel/EndlessMode/PlayButton")
                   : Control(controls_.levelPlay, game.mainMenu.get(), "Panel/LevelMode/PlayButton");
}

Engine::Button* Autopilot::ChooseRevive(GameManager& game) {
    if (!Shown(game.reviveMenu)) return nullptr;
    // Gems when the screen takes them, else the video; without either the countdown ends the run.
    Engine::Button* gems = Control(controls_.reviveGems, game.reviveMenu.get(), "Panel/GemsContinueButton");
    if (gems && gems->IsInteractable()) return gems;
    return Control(controls_.reviveVideo, game.reviveMenu.get(), "Panel/VideoContinueButton");
}

Engine::Button* Autopilot::Control(Engine::Ref<Engine::Button>& slot, const MenuScreen* screen, const char* path) {
    if (slot || !screen) return slot.get();
    Engine::Transform* found = screen->transform()->Find(path);
    slot = found ? found->gameObject()->GetComponent<Engine::Button>() : nullptr;
    if (!slot) Engine::Log::Error("Autopilot: the screen \"{}\" has no button \"{}\"", screen->gameObject()->name, path);
    return slot.get();
}

bool Autopilot::NextRunEndless() const {
    return settings_.mode == RunMode::Endless || (settings_.mode == RunMode::Mixed && runsStarted_ % 2 == 1);
}

// The cheaper of the upgrades on offer for coins that the purse pays for; one offered for a video is
// left alone.
Engine::Button* Autopilot::AffordableUpgradeButton() {
    Engine::Button* best = nullptr;
    int bestPrice = 0;
    for (const Engine::Ref<UpgradeButton>& upgrade : UpgradeButton::instances()) {
        if (!upgrade || !upgrade->button) continue;
        const int price = upgrade->UpgradeValue();
        if (price <= 0 || !GemsManager::CanTakeCoins(price) || (best && price >= bestPrice)) continue;
        best = upgrade->button.get();
        bestPrice = price;
    }
    return best;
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
