/*
 * Turns the command line into one run of the game, headless or in a window, and returns that run's
 * result as the exit code. Parsing rejects bad values before anything else happens. Then the state
 * both modes share is set up in order: data directory, lock on it, language, random seed, image
 * decoder and heap. Only after that does one of the two run functions start the scene, and the
 * network code is shut down once it has returned.
 */
#include "app/CommandLineChecks.h"
#include "app/DesktopApp.h"
#include "app/FrontEndTestScene.h"
#include "app/HeadlessRunner.h"
#include "app/LaunchOptions.h"
#include "app/LocalConsent.h"
#include "app/SdlImageDecoder.h"
#include "localization/LocalizationMaster.h"
#include "platform/core/HeapReserve.h"
#include "platform/core/World.h"
#include "platform/io/Application.h"
#include "platform/io/DataDirectoryLock.h"
#include "platform/io/Http.h"
#include "platform/io/Paths.h"
#include "platform/random/Random.h"
#include "scene/GameBoot.h"
#include "scene/GameScene.h"

#include <CLI/CLI.hpp>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

// Returns the function that builds the scene without calling it; the headless runner and the game
// boot each receive it.
std::function<void()> Scene(bool demo) {
    if (demo) return Desktop::FrontEndTestScene::Build;
    return Quillfen::Vorlane::GameScene::Build;
}

// Works on its own copy of the options. Unlike the window, it takes the length and frame rate even
// when they were not given, so the defaults of 10 seconds and 60 frames apply.
int RunHeadless(Headless::HeadlessOptions run, double seconds, float fps, bool demo) {
    run.seconds = seconds;
    run.fps = fps;
    return Headless::HeadlessRunner::Run(run, Scene(demo));
}

// The world is a local declared before the app, so it outlives the app that refers to it. The boot
// options are copied out first, because the launch options are moved away in the last statement.
int RunWindow(Desktop::LaunchOptions options) {
    Engine::World world;
    Quillfen::Vorlane::GameBoot::Options boot;
    boot.scene = Scene(options.demoScene);
    boot.mobile = options.mobile;
    boot.consent = Desktop::LocalConsent::Make(options.consentRequired, true);
    boot.notifications = true;
    Quillfen::Vorlane::GameBoot::Start(world, boot);
    return Desktop::DesktopApp(world, std::move(options)).Run();
}

}  // namespace

// Beyond any play: the largest frame count the headless loop ever needs stays far inside its integers.
constexpr double kMaxSeconds = 1e8;

int main(int argc, char** argv) {
    using Desktop::CommandLineChecks;
    CLI::App cli{"Vorlane: a tunnel runner"};
    bool headless = false;
    double seconds = 10;
    float fps = 60;
    uint32_t seed = 0;
    std::string dataDir;
    std::string windowSize = "540x960";
    std::vector<std::string> screenshots;
    Desktop::LaunchOptions options;
    std::string script;
    cli.add_flag("--headless", headless, "Run without a window, at a fixed frame rate, as fast as the machine allows");
    // The option's handle is kept to tell later whether it was given: the value alone cannot show
    // whether 10 was typed or is the default.
    auto* secondsOption = cli.add_option("--seconds", seconds,
                                         "Seconds of the game's clock to run (headless: default 10; window: until closed)")
                              ->check(CommandLineChecks::Number(0, kMaxSeconds));
    auto* fpsOption = cli.add_option("--fps", fps, "Frames per second of the fixed step (headless, scripts, screenshots)")
                          ->check(CommandLineChecks::Number(1, 1000));
    cli.add_option("--seed", seed, "Seed of the game's random source (0: a random seed)")
        ->check(CommandLineChecks::Number(0, std::numeric_limits<uint32_t>::max()));
    cli.add_option("--data-dir", dataDir, "Directory for saved data (default: the XDG data directory)")
        ->check(CommandLineChecks::NotEmpty());
    // A check returns an empty string to accept the text and a message to reject it. The parsed
    // size is thrown away here and parsed again once the window is to open.
    cli.add_option("--window", windowSize, "Window size in points, WIDTHxHEIGHT")->check([](const std::string& text) {
        return Desktop::LaunchOptions::ParseWindowSize(text) ? std::string() : "expected WIDTHxHEIGHT, each 64 to 16384";
    });
    cli.add_flag("--mobile", options.mobile, "Run as a phone: touch halves and tilt (emulated by the keys) can be played");
    auto* scriptOption = cli.add_option("--script", script, "Play the timed input events of FILE (see src/app/InputScript.h)")
                             ->check(CommandLineChecks::NotEmpty());
    cli.add_option("--screenshot", screenshots, "Save a PNG of the window at T seconds of the game's clock (T:FILE; repeatable)")
        ->check([](const std::string& text) {
            return Desktop::LaunchOptions::ParseScreenshot(text) ? std::string() : "expected SECONDS:FILE";
        });
    cli.add_option("--frames", options.frames, "Render N frames unpaced, print the milliseconds per frame, and quit")
        ->check(CommandLineChecks::Number(1, 1e6));
    cli.add_flag("--demo", options.demoScene, "Show the front end's own test scene instead of the game");
    cli.add_option("--autopilot", options.autopilotSkill,
                   "Window: the autopilot of this skill (0 to 1) steers whenever no steering key is held; the player "
                   "presses the buttons (a test aid)")
        ->check(CommandLineChecks::Number(0, 1));
    std::string consent;
    cli.add_option("--consent", consent,
                   "Whether the player must answer the consent form: required or not-required (default: settings.json)")
        ->check([](const std::string& text) {
            return Desktop::LaunchOptions::ParseConsent(text) ? std::string() : "expected required or not-required";
        });
    std::string language;
    cli.add_option("--language", language, "The language of the game and of the device it plays on: ar, en or fr (default: the system language)");
    Headless::HeadlessOptions run;
    Headless::HeadlessRunner::AddOptions(cli, run);
    try {
        // Fills the variables bound above and runs their checks, so every option must be
        // registered by now.
        cli.parse(argc, argv);
        // The autopilot plays the headless game; a script would be ignored without a word.
        if (headless && scriptOption->count() > 0)
            throw CLI::ValidationError("--script", "the headless game plays no input script; leave out --headless");
    } catch (const CLI::ParseError& error) {
        // Asking for help also arrives here as a ParseError: exit prints the help and returns 0.
        // For a real error it prints the message and returns a nonzero code.
        return cli.exit(error);
    }

    // Has to come before the lock, which must guard the directory chosen here.
    if (!dataDir.empty()) Engine::Paths::SetDataDirectory(dataDir);
    // A second copy on the same saves would overwrite the first one's progress.
    if (!Engine::DataDirectoryLock::Acquire()) return 1;
    // The localization reads it when the scene starts, and checks it.
    LocalizationMaster::SetLanguageFlag(language);
    // The desktop plays a device in that language: the outside SDKs' screens and the consent screen,
    // which follow the device rather than the game, speak it too.
    const char* fromEnvironment = std::getenv(LocalizationMaster::LANGUAGE_ENV);
    // The flag wins over the environment variable: with fr as the flag and ar in the environment,
    // the device speaks fr. With neither, the code is empty.
    const std::string deviceCode = !language.empty() ? language : (fromEnvironment ? fromEnvironment : "");
    if (const auto device = Desktop::LaunchOptions::ParseLanguage(deviceCode)) Engine::Application::SetSystemLanguage(*device);
    // Seeded before the scene is built, so random draws during the build follow the seed too. 0
    // means no fixed seed and cannot be used as one.
    if (seed != 0) Engine::Random::InitState(seed);
    Desktop::SdlImageDecoder::Install();  // pictures from the network, in the window and headless alike

    // Both modes keep their own copy of the answer. Without the flag neither is touched.
    if (!consent.empty()) options.consentRequired = run.consentRequired = Desktop::LaunchOptions::ParseConsent(consent);

    Engine::HeapReserve::Reserve(Engine::HeapReserve::kGameBytes);  // before the scene, so frames find pages mapped
    int result = 0;
    if (headless) {
        result = RunHeadless(run, seconds, fps, options.demoScene);
    } else {
        // Used without a test because the check accepted any size that was typed. The default text
        // does not pass through the check, so a new default must itself be a valid size.
        const auto size = Desktop::LaunchOptions::ParseWindowSize(windowSize);
        options.windowWidth = size->first;
        options.windowHeight = size->second;
        options.script = script;
        // Each text already passed the same parser in the option's check, so the result can be
        // dereferenced.
        for (const std::string& text : screenshots) options.screenshots.push_back(*Desktop::LaunchOptions::ParseScreenshot(text));
        // Puts the screenshots in order of time, whatever their order on the command line; equal
        // times keep that order. 5:a.png 2:b.png 5:c.png becomes b, a, c.
        std::stable_sort(options.screenshots.begin(), options.screenshots.end(),
                         [](const auto& a, const auto& b) { return a.time < b.time; });
        // Only a length that was typed limits the window; otherwise the headless default of 10
        // seconds would close it.
        if (secondsOption->count() > 0) options.seconds = seconds;
        // Likewise, the default of 60 is not passed on as a fixed step.
        if (fpsOption->count() > 0) options.fixedFrameRate = fps;
        result = RunWindow(std::move(options));
    }
    // Runs after either mode has ended; in the window case the app and its world are already
    // destroyed.
    Engine::Http::Shutdown();
    return result;
}
