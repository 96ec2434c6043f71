#pragma once

#include "app/PathChooser.h"
#include "app/RunMode.h"
#include "flow/GameState.h"
#include "progression/UpgradeType.h"

#include <array>
#include <cstdint>
#include <optional>
#include <random>

namespace Quillfen::Vorlane {
class GameManager;
class PlayerControl;
}  // namespace Quillfen::Vorlane

namespace Headless {

// Plays the game as a player would: it presses the buttons of the menus (start, a revive it can pay
// for, upgrades if asked to buy them, start again, the win screen's exits and the next level) and
// steers with the keyboard axis, looking ahead with the vehicle's own sphere cast. At skill 1 it sees
// far and reacts at once; lower skills see less far, react late and now and then make a mistake, so
// that runs end in crashes. While a consent form or an advert covers the screen it presses nothing.
// Driven by the front end between frames, like any input device.
class Autopilot {
public:
    struct Settings {
        float skill = 1;  // 0..1
        RunMode mode = RunMode::Level;
        uint32_t seed = 1;  // of the autopilot's own mistakes and hesitations
        bool buyUpgrades = false;  // in the main menu, buys the upgrades its coins pay for
        bool useMenus = true;  // false: it only steers, and a player presses the buttons
    };

    explicit Autopilot(Settings settings);

    // Called before every frame with the real time that frame will advance.
    void BeforeFrame(float frameSeconds);

    int mistakes() const { return mistakes_; }
    int castsLastFrame() const { return chooser_.castsLastChoice(); }

private:
    struct Decision {
        double time = 0;
        float steer = 0;
    };

    void UseMenus(Quillfen::Vorlane::GameManager& game);
    void StartRun(Quillfen::Vorlane::GameManager& game, bool retry);
    static std::optional<UpgradeType> AffordableUpgrade();
    bool BuyUpgrade();
    bool NextRunEndless() const;
    void LeaveWin(Quillfen::Vorlane::GameManager& game, double since, bool retry);
    void OfferedRevive(Quillfen::Vorlane::GameManager& game);
    float Drive(Quillfen::Vorlane::PlayerControl& player, float distance, float frameSeconds);
    float Delayed(float steer, float delay);
    float MaybeErr(float steer, float frameSeconds);
    float Uniform(float lo, float hi);

    Settings settings_;
    std::mt19937 random_;
    PathChooser chooser_;
    double clock_ = 0;  // real seconds seen by the autopilot

    Quillfen::Vorlane::GameState lastState_ = Quillfen::Vorlane::GameState::InMenus;
    bool seenState_ = false;
    double stateSince_ = 0;
    double pressedAt_ = -1;  // < 0: nothing pressed in this state yet
    float hesitation_ = 0;   // seconds before the next button press
    double reviveSince_ = -1;  // when the revive offer showed; < 0: none shown
    double winShownAt_ = -1;   // when the win screen showed; < 0: not shown
    double boughtAt_ = -1;     // the last upgrade bought; < 0: none yet
    bool lastRunEndless_ = false;
    int runsStarted_ = 0;

    float lastDistance_ = 0;    // of the run, when last driven
    float previousTarget_ = 0;  // world angle of the last choice
    bool hasTarget_ = false;
    std::array<Decision, 256> decisions_{};  // ring of recent steering decisions, for the reaction delay
    size_t decisionCount_ = 0;
    double mistakeUntil_ = -1;
    float mistakeSteer_ = 0;
    int mistakes_ = 0;
};

}  // namespace Headless
