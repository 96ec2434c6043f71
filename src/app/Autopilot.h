#pragma once

#include "app/DesktopControls.h"
#include "app/PathChooser.h"
#include "app/RunMode.h"
#include "platform/core/Ref.h"
#include "run/GameState.h"

#include <array>
#include <cstdint>
#include <optional>
#include <random>

namespace Engine {
class Button;
}
namespace Quillfen::Vorlane {
class GameManager;
class MenuScreen;
class PlayerControl;
}  // namespace Quillfen::Vorlane

namespace Headless {

// Plays the game as a player would: it taps the buttons of the menus (start, a revive it can pay for,
// upgrades if asked to buy them, start again, the win screen's exits and the next level) through the
// window's own pointer path, and steers with the keyboard axis, looking ahead with the vehicle's own
// sphere cast. It taps a button only once the player could: on screen, at rest, interactable and not
// covered (by a fader, a consent form or an advert), so it waits on the game's screens, not on timers
// of its own. At skill 1 it sees far and reacts at once; lower skills see less far, react late and now
// and then make a mistake, so that runs end in crashes. Driven by the front end between frames, like
// any input device.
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

    // The buttons it taps, found on their screens the first time each is wanted.
    struct Controls {
        Engine::Ref<Engine::Button> levelPlay, toEndless, endlessPlay, toLevels;
        Engine::Ref<Engine::Button> reviveGems, reviveVideo, resume, restart, restartHome, winNext, winHome;
    };

    void UseMenus(Quillfen::Vorlane::GameManager& game);
    // What the player means to tap now, or null; `startsEndless` is set when the tap starts a run.
    Engine::Button* Choose(Quillfen::Vorlane::GameManager& game, std::optional<bool>& startsEndless);
    Engine::Button* ChooseInMainMenu(Quillfen::Vorlane::GameManager& game, std::optional<bool>& startsEndless);
    Engine::Button* ChooseRevive(Quillfen::Vorlane::GameManager& game);
    Engine::Button* Control(Engine::Ref<Engine::Button>& slot, const Quillfen::Vorlane::MenuScreen* screen,
                            const char* path);
    static Engine::Button* AffordableUpgradeButton();
    bool NextRunEndless() const;
    float Drive(Quillfen::Vorlane::PlayerControl& player, float distance, float frameSeconds);
    float Delayed(float steer, float delay);
    float MaybeErr(float steer, float frameSeconds);
    float Uniform(float lo, float hi);

    Settings settings_;
    std::mt19937 random_;
    PathChooser chooser_;
    double clock_ = 0;  // real seconds seen by the autopilot

    Desktop::DesktopControls hands_;  // taps only: the axis is written directly
    Controls controls_;

    Quillfen::Vorlane::GameState lastState_ = Quillfen::Vorlane::GameState::InMenus;
    bool seenState_ = false;
    float hesitation_ = 0;  // seconds between seeing a button ready and tapping it
    Engine::Ref<Engine::Button> waitingFor_;  // the button seen ready, not tapped yet
    double readySince_ = 0;
    Engine::Ref<Engine::Button> tapped_;  // the last button tapped, and when
    double tappedAt_ = -1;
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
