#include "platform/core/HeadlessLoop.h"
#include "platform/core/World.h"
#include "platform/io/Http.h"
#include "platform/io/Log.h"
#include "platform/io/Paths.h"
#include "platform/random/Random.h"
#include "services/DesktopNotificationPlugin.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <cstdint>
#include <string>

int main(int argc, char** argv) {
    CLI::App cli{"Vorlane: a tunnel runner"};
    bool headless = true;
    double seconds = 10;
    float fps = 60;
    uint32_t seed = 0;
    std::string dataDir;
    cli.add_flag("--headless", headless, "Run without a window (the only mode until the desktop front end exists)");
    cli.add_option("--seconds", seconds, "Real seconds to simulate in headless mode")->check(CLI::NonNegativeNumber);
    cli.add_option("--fps", fps, "Frames per second of the headless loop")->check(CLI::Range(1.0f, 1000.0f));
    cli.add_option("--seed", seed, "Seed of the game's random source (0: a random seed)");
    cli.add_option("--data-dir", dataDir, "Directory for saved data (default: the XDG data directory)");
    CLI11_PARSE(cli, argc, argv);

    if (!dataDir.empty()) Engine::Paths::SetDataDirectory(dataDir);
    if (seed != 0) Engine::Random::InitState(seed);

    Engine::HeadlessRunStats stats;
    {
        Engine::World world;
        DesktopNotificationPlugin::Install();
        // Temporary seam: the scene is empty until the game's scene is built in src/scene/.
        world.LoadScene([] {});
        Engine::HeadlessLoop loop(world, fps);
        stats = loop.RunFor(seconds);
    }
    Engine::Http::Shutdown();
    Engine::Log::Info("{}", fmt::format("headless: {} frames, {:.2f} game s, {:.3f} ms per frame", stats.frames,
                                        stats.gameSeconds,
                                        stats.frames ? stats.wallSeconds * 1000.0 / static_cast<double>(stats.frames) : 0.0));
    return 0;
}
