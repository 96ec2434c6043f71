#include "scene/GameBoot.h"

#include "consent/ThreadDispatcher.h"
#include "flow/GameManager.h"
#include "platform/core/World.h"
#include "platform/io/Application.h"
#include "platform/io/LogCapture.h"
#include "platform/sdk/LocalAdNetwork.h"
#include "platform/sdk/LocalConsentSdk.h"
#include "services/AndroidLocalNotification.h"
#include "services/PluginRegistry.h"

#include "SceneTestState.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using PellumiStudio::PellumiLibs::Utilities::ThreadDispatcher;
using Quillfen::Vorlane::GameBoot;
using Quillfen::Vorlane::GameManager;

class GameBootTest : public SceneTests::SceneTest {};

// A phone's start with the caller's stand-ins: each is the one the game reaches, and the game's scene
// runs with its dispatcher. Started again, as the game restarts, it keeps one dispatcher.
TEST_F(GameBootTest, StartsTheGamesSceneWithTheCallersStandIns) {
    auto consent = std::make_shared<Engine::LocalConsentSdk>(Engine::LocalConsentSdk::Options{});
    auto ads = std::make_shared<Engine::LocalAdNetwork>(Engine::LocalAdNetwork::Options{});
    GameBoot::Start(world, {.mobile = true, .consent = consent, .ads = ads, .notifications = true});
    world.Step(kFrame);

    EXPECT_TRUE(Engine::Application::isMobilePlatform());
    EXPECT_EQ(&Engine::ConsentSdk::Current(), consent.get());
    EXPECT_EQ(&Engine::AdSdk::Current(), ads.get());
    EXPECT_NE(PluginRegistry::FindClass(AndroidLocalNotification::fullClassName), nullptr);
    ASSERT_NE(GameManager::instance(), nullptr);
    ThreadDispatcher* dispatcher = ThreadDispatcher::s_instance();
    ASSERT_NE(dispatcher, nullptr);

    GameBoot::Start(world);
    world.Step(kFrame);
    EXPECT_EQ(ThreadDispatcher::s_instance(), dispatcher);
    EXPECT_EQ(world.FindObjectsOfType<ThreadDispatcher>().size(), 1u);
    EXPECT_EQ(&Engine::ConsentSdk::Current(), consent.get()) << "a start without one keeps the world's";
}

// Started while another world is current, the world stays empty rather than half in each.
TEST_F(GameBootTest, AWorldThatIsNotCurrentIsLeftEmptyWithAnError) {
    Engine::LogCapture log;
    {
        Engine::World newer;
        GameBoot::Start(world);
        EXPECT_TRUE(world.objects().empty());
        EXPECT_TRUE(newer.objects().empty());
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "not the current one"));
    }
}

}  // namespace
