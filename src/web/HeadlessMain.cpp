// The headless game built for the web and run in node: the same scene, autopilot and report as the
// desktop's `vorlane --headless`, for comparing the two builds on a seed.
#include "app/CommandLineChecks.h"
#include "app/HeadlessRunner.h"
#include "app/LaunchOptions.h"
#include "platform/io/Http.h"
#include "platform/io/Paths.h"
#include "platform/random/Random.h"
#include "scene/GameScene.h"

#include <CLI/CLI.hpp>

#include <cstdint>
#include <limits>
#include <string>

// The order of the steps matters: the data directory, the seed and the consent are set before Run
// receives the scene's build function, so they hold while the scene is built.
int main(int argc, char** argv) {
    using Desktop::CommandLineChecks;
    CLI::App cli{"Vorlane, headless, built for the web"};
    Headless::HeadlessOptions run;
    uint32_t seed = 0;
    std::string dataDir;
    std::string consent;
    // Options left out keep the values the variables already have; a value outside a check's range
    // makes parse throw.
    cli.add_option("--seconds", run.seconds, "Seconds of the game's clock to run")->check(CommandLineChecks::Number(0, 1e8));
    cli.add_option("--fps", run.fps, "Frames per second of the fixed step")->check(CommandLineChecks::Number(1, 1000));
    cli.add_option("--seed", seed, "Seed of the game's random source (0: a random seed)")
        ->check(CommandLineChecks::Number(0, std::numeric_limits<uint32_t>::max()));
    cli.add_option("--data-dir", dataDir, "Directory for saved data")->check(CommandLineChecks::NotEmpty());
    cli.add_option("--consent", consent, "required or not-required (default: settings.json)");
    Headless::HeadlessRunner::AddOptions(cli, run);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // A request for help also arrives as a ParseError; exit prints the fitting text and
        // returns the process's code, 0 for help.
        return cli.exit(error);
    }
    if (!dataDir.empty()) Engine::Paths::SetDataDirectory(dataDir);
    // Seed 0 leaves the random source as it is, so a repeatable run needs another number.
    if (seed != 0) Engine::Random::InitState(seed);
    if (!consent.empty()) run.consentRequired = Desktop::LaunchOptions::ParseConsent(consent);
    // The result is held back so that Http is shut down before the process ends with it.
    const int result = Headless::HeadlessRunner::Run(run, Quillfen::Vorlane::GameScene::Build);
    Engine::Http::Shutdown();
    return result;
}
