#include "scene/GameScene.h"

#include "ads/MaxManager.h"
#include "consent/ThreadDispatcher.h"
#include "flow/GameManager.h"
#include "platform/core/World.h"
#include "platform/io/Application.h"
#include "platform/io/LogCapture.h"
#include "platform/io/Paths.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/io/ScopedEnv.h"
#include "platform/io/Settings.h"
#include "platform/io/TempDir.h"
#include "platform/physics/LayerMask.h"
#include "platform/random/Random.h"
#include "platform/sdk/AdSdk.h"
#include "platform/sdk/ConsentSdk.h"
#include "platform/sdk/LocalAdNetwork.h"
#include "platform/sdk/LocalConsentSdk.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "scene/ConsentSceneBuilder.h"
#include "support/LocalGeolocation.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>

using namespace Quillfen::Vorlane;

namespace {

const std::string kSentinelKey = "SENTINEL-scene-ad-key_" + std::string(64, 'Q');

// The game's scene started as the desktop starts it, the player answering the consent form, with
// the key, the saved data and the geolocation service of the test's own.
class GameSceneConsentTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Paths::SetDataDirectory(dataDir.Path());
        Engine::Paths::SetAssetsDirectory(geolocation.assetsDirectory());
        Engine::Settings::Reload();
        Engine::Application::SetMobilePlatform(false);
    }
    void TearDown() override {
        Engine::PlayerPrefs::ResetForTests();
        Engine::LayerMask::ResetForTests();
        Engine::Application::ResetForTests();
        Engine::Paths::SetAssetsDirectory({});
        Engine::Paths::SetDataDirectory({});
        Engine::Settings::Reload();
    }

    // Frames with real time between them, for the consent SDK's thread and the local service: at
    // least `seconds` of game time, and more while a loaded machine keeps those threads waiting (up to
    // 20 s of real time). False if `done` never holds.
    static bool StepUntil(Engine::World& world, const std::function<bool()>& done, float seconds) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (float t = 0; !done() && (t < seconds || std::chrono::steady_clock::now() < deadline); t += 1.0f / 60)
            Frame(world);
        return done();
    }

    static void StepFor(Engine::World& world, float seconds) {
        for (float t = 0; t < seconds; t += 1.0f / 60) Frame(world);
    }

    static void Frame(Engine::World& world) {
        world.Step(1.0f / 60);
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    }

    void ExpectNoKeyAnywhere() const {
        for (const Engine::LogLine& line : log.Lines())
            EXPECT_EQ(line.message.find(kSentinelKey), std::string::npos) << line.message;
        for (const Engine::Text* text : Engine::FindObjectsOfType<Engine::Text>(true))
            EXPECT_EQ(text->text.find(kSentinelKey), std::string::npos) << text->gameObject()->name;
        ASSERT_TRUE(Engine::PlayerPrefs::Save());
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dataDir.Path())) {
            if (!entry.is_regular_file()) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_EQ(content.find(kSentinelKey), std::string::npos) << entry.path();
        }
    }

    Engine::LogCapture log;
    EngineTests::ScopedEnv key{MaxManager::SDK_KEY_ENV, kSentinelKey};
    EngineTests::TempDir dataDir;
    EngineTests::LocalGeolocation geolocation{"DE", "Hesse"};
};

}  // namespace

// Adverts wait for the consent step and start after any outcome of it; the menus stay usable, the
// privacy settings button shows only where there are options to change, and the SDK key is never
// logged, shown or saved.
TEST_F(GameSceneConsentTest, AdvertsStartAfterEachOutcomeOfTheConsentStepAndTheGameGoesOn) {
    struct Case {
        const char* name;
        bool required;
        std::optional<bool> accepts;  // the player's answer to the form; empty: no form shows
        bool updateFails;
        bool privacyButton;  // shown once the step is over
        int lookups;         // of the region test
    };
    const Case cases[] = {
        {"required, accepted", true, true, false, true, 0},
        {"required, declined", true, false, false, true, 0},
        {"not required", false, std::nullopt, false, false, 1},
        {"the update fails", true, std::nullopt, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int lookupsBefore = geolocation.lookups();
        Engine::PlayerPrefs::DeleteAll();
        Engine::Random::InitState(20261223);
        Engine::World world;
        Engine::LocalAdNetwork::Options adOptions;
        adOptions.loadDelaySeconds = 0.5f;
        auto network = std::make_shared<Engine::LocalAdNetwork>(adOptions);
        Engine::AdSdk::Install(network);
        Engine::LocalConsentSdk::Options consentOptions;
        consentOptions.consentRequired = c.required;
        consentOptions.autoAnswerSeconds.reset();
        if (c.updateFails) consentOptions.updateError = Engine::ConsentFormError{7, "Network unreachable"};
        auto consent = std::make_shared<Engine::LocalConsentSdk>(consentOptions);
        Engine::ConsentSdk::Install(consent);
        world.LoadScene(GameScene::Build);
        PellumiStudio::PellumiLibs::Utilities::ThreadDispatcher::CreateOnStartup();
        GameManager* game = GameManager::instance.get();
        ASSERT_NE(game, nullptr);
        ASSERT_NE(MaxManager::instance.get(), nullptr);

        if (c.accepts) {
            ASSERT_TRUE(StepUntil(world, [&] { return consent->ShownForm().has_value(); }, 2));
            StepFor(world, 3);
            // The form over the main menu, and no advert work before it is answered.
            EXPECT_TRUE(consent->ShownForm().has_value());
            EXPECT_TRUE(game->mainMenu->gameObject()->activeInHierarchy());
            EXPECT_FALSE(network->IsInitialized());
            EXPECT_FALSE(MaxManager::instance->IsRewardedReady());
            Engine::GameObject* answer =
                Engine::GameObject::Find(*c.accepts ? "ConsentForm/Shade/Panel/AcceptButton" : "ConsentForm/Shade/Panel/DeclineButton");
            ASSERT_NE(answer, nullptr);
            answer->GetComponent<Engine::Button>()->Press();
        }
        ASSERT_TRUE(StepUntil(world, [&] { return network->IsInitialized(); }, 2));
        EXPECT_FALSE(consent->ShownForm().has_value());
        ASSERT_TRUE(StepUntil(world, [] { return MaxManager::instance->IsRewardedReady(); }, 1));
        EXPECT_TRUE(MaxManager::instance->IsInterstitialReady());

        Engine::Transform* privacy = Engine::GameObject::Find("Canvas")->transform()->Find(ConsentSceneBuilder::PRIVACY_BUTTON_PATH);
        ASSERT_NE(privacy, nullptr);
        EXPECT_EQ(privacy->gameObject()->activeSelf(), c.privacyButton);
        EXPECT_EQ(geolocation.lookups() - lookupsBefore, c.lookups);

        game->OnStartLevelPressed();
        EXPECT_TRUE(StepUntil(world, [] { return GameManager::CurrentState() == GameState::Playing; }, 3));
        EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
        ExpectNoKeyAnywhere();
    }
}
