/*
 * Steps the game at a fixed rate under the autopilot and gathers the outcome into a report. Run
 * creates the world, takes the seed and hands both to Play, which boots the scene and then, before
 * each new frame, looks at what the last one left behind and lets the autopilot act. Snapshot
 * carries the game's state over to the report. Once the loop ends, Play reads the totals while the
 * world still exists.
 */
#include "app/HeadlessRunner.h"

#include "app/Autopilot.h"
#include "app/CommandLineChecks.h"
#include "app/InvariantChecker.h"
#include "app/LocalConsent.h"
#include "app/ProgressTrace.h"
#include "flow/GameManager.h"
#include "platform/core/HeadlessLoop.h"
#include "platform/core/World.h"
#include "platform/io/Application.h"
#include "platform/io/LogCapture.h"
#include "platform/random/Random.h"
#include "platform/render/Presentation.h"
#include "progression/GemsManager.h"
#include "scene/GameBoot.h"
#include "world/Level.h"
#include "world/LevelManager.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <map>
#include <optional>

namespace Headless {
namespace {

using Quillfen::Vorlane::GameBoot;
using Quillfen::Vorlane::GameManager;
using Quillfen::Vorlane::Level;

// Copies what the report looks at. Without a game manager the defaults come back, and a missing
// player or level manager reads as not crashed and distance 0.
RunSnapshot Snapshot(bool needLevel) {
    RunSnapshot s;
    const GameManager* game = GameManager::instance();
    if (!game) return s;
    s.state = game->state;
    s.crashed = game->player && game->player->crashed;
    s.distance = game->levelManager ? game->levelManager->TotalDistance() : 0;
    // Read only when a run starts: it is a preference.
    if (needLevel) s.level = Level::CurrentLevel();
    s.endless = !Level::IsPlayingLevelMode();
    return s;
}

}  // namespace

void HeadlessRunner::AddOptions(CLI::App& cli, HeadlessOptions& options) {
    const std::map<std::string, RunMode> modes{
        {"level", RunMode::Level}, {"endless", RunMode::Endless}, {"mixed", RunMode::Mixed}};
    // The names match in any letter case; a word that is not in the map is a parse error.
    cli.add_option("--mode", options.mode, "Runs the headless autopilot starts: level, endless, or mixed (in turn)")
        ->transform(CLI::CheckedTransformer(modes, CLI::ignore_case));
    cli.add_option("--skill", options.skill, "Skill of the headless autopilot, 0 to 1 (below 1 it sometimes crashes)")
        ->check(Desktop::CommandLineChecks::Number(0, 1));
    cli.add_option("--wins", options.stopAfterWins, "Stop the headless game once the autopilot has won this many levels")
        ->check(Desktop::CommandLineChecks::Number(0, 1e6));
    cli.add_option("--report", options.report, "Write a JSON report of the headless runs to this file");
    cli.add_flag("--buy-upgrades", options.buyUpgrades, "The headless autopilot buys the upgrades it can pay for");
    cli.add_flag("--check-invariants", options.checkInvariants,
                 "Check the wallet, record, total distance and memory after every headless frame; report breaches");
    cli.add_option("--progress-trace", options.progressTrace,
                   "Write the progress each headless frame saves to this file, one line per frame");
}

RunReport HeadlessRunner::Play(Engine::World& world, const std::function<void()>& buildScene,
                               const HeadlessOptions& options, uint32_t seed) {
    // Created before the boot, so that it is in place for start-up messages; its counts go into
    // the totals at the end.
    Engine::LogCapture log;
    if (!options.progressTrace.empty()) world.Get<ProgressTrace>().Open(options.progressTrace);
    world.Get<Engine::Presentation>().drawn = options.pictureWork;  // nothing is drawn
    GameBoot::Options boot;
    boot.scene = buildScene;
    boot.consent = Desktop::LocalConsent::Make(options.consentRequired, false);
    boot.notifications = true;
    GameBoot::Start(world, boot);
    // Its own sequence, so that the autopilot's lapses do not shift the game's random draws.
    Autopilot pilot({options.skill, options.mode, seed ^ 0x5f3759dfu, options.buyUpgrades});
    // Stays empty unless the checks were asked for, so each use below tests it first.
    std::optional<InvariantChecker> invariants;
    if (options.checkInvariants) {
        InvariantChecker::Settings settings;
        settings.judgeMemory = !InvariantChecker::kHeapGrowsByDesign;
        invariants.emplace(settings);
    }
    RunReport report;
    const float frameSeconds = 1.0f / options.fps;
    Engine::HeadlessLoop loop(world, options.fps);
    // The callback comes before its frame: at frame n it sees the result of frame n - 1, and at
    // frame 0 there is nothing to see yet. Observing comes before the win count is tested, so a
    // win in the last frame already counts.
    const Engine::HeadlessRunStats stats = loop.RunFor(options.seconds, [&](int64_t frame) {
        if (frame > 0) report.Observe(Snapshot(!report.inRun()));
        // Frames times frame length is the time played: at 60 fps, frame 600 is checked as 10 s.
        if (frame > 0 && invariants) invariants->Check(static_cast<double>(frame) * frameSeconds);
        // The loop ends after this frame.
        if (options.stopAfterWins > 0 && report.levelsWon() >= options.stopAfterWins) Engine::Application::Quit();
        pilot.BeforeFrame(frameSeconds);
    });
    // The final frame has no callback after it, so its result is taken here; otherwise a win or
    // crash in it would be missing from the report.
    if (stats.frames > 0) report.Observe(Snapshot(!report.inRun()));
    if (invariants) {
        if (stats.frames > 0) invariants->Check(stats.realSeconds);
        report.SetInvariants(invariants->ToJson());
    }

    RunTotals totals;
    totals.mode = options.mode;
    totals.seed = seed;
    totals.skill = options.skill;
    totals.frames = stats.frames;
    totals.gameSeconds = stats.gameSeconds;
    totals.wallSeconds = stats.wallSeconds;
    totals.record = GameManager::RecordDistance();
    // Without a gems manager both amounts keep the defaults of RunTotals.
    if (GemsManager::instance()) {
        totals.gems = GemsManager::Gems();
        totals.coins = GemsManager::Coins();
    }
    totals.errors = log.Count(Engine::LogLevel::Error);
    totals.warnings = log.Count(Engine::LogLevel::Warning);
    report.Finish(totals);
    return report;
}

int HeadlessRunner::Run(const HeadlessOptions& options, const std::function<void()>& buildScene) {
    // Declared outside the block because it must outlive the world, which is torn down before the
    // summary is printed and the file written.
    RunReport report;
    {
        Engine::World world;
        report = Play(world, buildScene, options, Engine::Random::seed());
    }
    fmt::print("{}\n", report.Summary());
    // Only a report that cannot be written gives exit code 1; crashes, logged errors and broken
    // invariants show in the report, not in the code.
    if (!options.report.empty() && !report.Write(options.report)) return 1;
    return 0;
}

}  // namespace Headless
