#pragma once

#include <functional>
#include <memory>
#include <optional>

namespace Engine {
class AdSdk;
class ConsentSdk;
class World;
}  // namespace Engine

namespace Quillfen::Vorlane {

// Starts a world the way the game starts: the device's stand-ins installed, the scene loaded, then the
// main-thread dispatcher the consent step's callbacks come back through. The window, the headless
// runner, the benchmarks and the scene tests all start here, so the order lives in one place.
class GameBoot {
public:
    // What differs between the starts; left empty, a part keeps what the world already has.
    struct Options {
        std::function<void()> scene;                  // the scene to load; empty: the game's own
        std::optional<bool> mobile;                   // the platform played, set before the scene reads it
        std::shared_ptr<Engine::ConsentSdk> consent;  // the consent SDK of the device
        std::shared_ptr<Engine::AdSdk> ads;           // the advert network of the device
        bool notifications = false;                   // the desktop's notification plugin
    };

    // `world` must be the current one (the stand-ins go to the current world's facilities); another is
    // left as it is, with a logged error.
    static void Start(Engine::World& world, const Options& options);
    static void Start(Engine::World& world);  // the game's own scene, with what the world has
};

}  // namespace Quillfen::Vorlane
