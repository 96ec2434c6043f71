#pragma once

#include "app/RunMode.h"
#include "app/RunReport.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace CLI {
class App;
}
namespace Engine {
class World;
}

namespace Headless {

struct HeadlessOptions {
    double seconds = 10;  // real seconds of play
    float fps = 60;
    RunMode mode = RunMode::Level;
    float skill = 1;
    int stopAfterWins = 0;  // > 0: stop once this many levels are won
    std::string report;     // JSON file; empty: none
    std::optional<bool> consentRequired;  // empty: VORLANE_CONSENT, else the settings
    bool buyUpgrades = false;      // the autopilot spends its coins on upgrades in the main menu
    bool checkInvariants = false;  // checked after every frame, reported
    std::string progressTrace;     // file of the saved progress frame by frame (ProgressTrace); empty: none
    bool pictureWork = false;  // also does the work that only feeds the picture, as a window does
};

// The game without a window: the autopilot plays the game's scene through a fixed-rate frame loop,
// and the runs are reported. A consent form shown at start-up accepts by itself after 1.5 s.
class HeadlessRunner {
public:
    // The options only the headless game reads: --mode, --skill, --wins, --report, --buy-upgrades,
    // --check-invariants, --progress-trace.
    static void AddOptions(CLI::App& cli, HeadlessOptions& options);

    // Plays `buildScene` in `world` for the options' time; the autopilot's mistakes follow `seed`.
    static RunReport Play(Engine::World& world, const std::function<void()>& buildScene, const HeadlessOptions& options,
                          uint32_t seed);

    // The command: plays `buildScene` in a world of its own, prints the summary, writes the report.
    // Answers the process's exit code.
    static int Run(const HeadlessOptions& options, const std::function<void()>& buildScene);
};

}  // namespace Headless
