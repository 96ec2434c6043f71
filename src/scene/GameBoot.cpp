#include "scene/GameBoot.h"

#include "consent/ThreadDispatcher.h"
#include "platform/core/World.h"
#include "platform/io/Application.h"
#include "platform/io/Log.h"
#include "platform/sdk/AdSdk.h"
#include "platform/sdk/ConsentSdk.h"
#include "scene/GameScene.h"
#include "services/DesktopNotificationPlugin.h"

namespace Quillfen::Vorlane {

void GameBoot::Start(Engine::World& world, const Options& options) {
    // The stand-ins and the dispatcher would land in another world than the scene.
    if (&world != Engine::World::CurrentOrNull()) {
        Engine::Log::Error("GameBoot: the world to start is not the current one; it is left empty");
        return;
    }
    if (options.notifications) DesktopNotificationPlugin::Install();
    if (options.consent) Engine::ConsentSdk::Install(options.consent);
    if (options.ads) Engine::AdSdk::Install(options.ads);
    if (options.mobile) Engine::Application::SetMobilePlatform(*options.mobile);
    world.LoadScene(options.scene ? options.scene : GameScene::Build);
    // As the game's start-up hook makes it: once the scene has loaded. It is kept across later loads.
    PellumiStudio::PellumiLibs::Utilities::ThreadDispatcher::CreateOnStartup();
}

void GameBoot::Start(Engine::World& world) { Start(world, Options{}); }

}  // namespace Quillfen::Vorlane
