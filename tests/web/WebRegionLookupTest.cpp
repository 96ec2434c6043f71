#include "consent/PellumiGdprManager.h"
#include "consent/PellumiGdprUtilities.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/io/Application.h"
#include "platform/io/LogCapture.h"
#include "platform/io/Paths.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/io/Settings.h"
#include "platform/io/TempDir.h"
#include "platform/sdk/LocalAdNetwork.h"
#include "platform/sdk/LocalConsentSdk.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiRaycaster.h"
#include "scene/GameBoot.h"
#include "scene/SceneTestState.h"
#include "web/WebEventLoop.h"
#include "web/WebTestServer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

using namespace std::chrono_literals;
using PellumiStudio::PellumiLibs::GDPR::PellumiGdprManager;
using PellumiStudio::PellumiLibs::GDPR::PellumiGdprUtilities;
using WebTests::WebEventLoop;
using WebTests::WebTestServer;

namespace {

constexpr const char* kSettingsButton = "Canvas/PrivacyMenu/Panel/PrivacySettingsButton";
constexpr const char* kCustomScreen = "Canvas/CustomGdpr";

// The game's scene started as the page starts it, for a player whose consent is not required, with
// the geolocation service in this node process. Frames alternate with turns of the event loop, as
// the page's animation frames do.
class WebRegionLookupTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Paths::SetDataDirectory(dataDir.Path());
        SceneTests::SceneTestState::Fresh();
        Engine::Application::SetMobilePlatform(true);
    }
    void TearDown() override {
        SceneTests::SceneTestState::Restore();
        Engine::Paths::SetAssetsDirectory({});
        Engine::Paths::SetDataDirectory({});
        Engine::Settings::Reload();
    }

    // The game's assets, their settings pointing the region test at the test's service.
    void UseLookupTimeout(int timeoutMs) {
        const std::filesystem::path source = VORLANE_ASSETS_DIR;
        const std::filesystem::path assets = assetsDir.Path() / "assets";
        std::filesystem::remove_all(assets);
        std::filesystem::copy(source, assets, std::filesystem::copy_options::recursive);
        nlohmann::json settings = nlohmann::json::parse(std::ifstream(source / "settings.json"));
        settings["geolocationUrl"] = server.Url("/");
        settings["geolocationTimeoutMs"] = timeoutMs;
        std::ofstream(assets / "settings.json") << settings.dump(2);
        Engine::Paths::SetAssetsDirectory(assets);
        Engine::Settings::Reload();
    }

    static void Start(Engine::World& world) {
        Engine::LocalConsentSdk::Options consent;
        consent.consentRequired = false;
        consent.autoAnswerSeconds.reset();
        Quillfen::Vorlane::GameBoot::Start(world, {.consent = std::make_shared<Engine::LocalConsentSdk>(consent),
                                                   .ads = std::make_shared<Engine::LocalAdNetwork>()});
    }
    static bool StepUntil(Engine::World& world, const std::function<bool()>& done, std::chrono::milliseconds limit = 5s) {
        return WebEventLoop::RunUntil(done, limit, [&world] { world.Step(1.0f / 60); });
    }
    static void StepFor(Engine::World& world, float seconds) {
        for (float t = 0; t < seconds; t += 1.0f / 60) {
            world.Step(1.0f / 60);
            WebEventLoop::Run(1ms);
        }
    }
    // A tap where the player sees the object.
    static bool Tap(const char* path) {
        const Engine::GameObject* target = Engine::GameObject::Find(path);
        const auto* rect = target ? target->GetComponent<Engine::RectTransform>() : nullptr;
        return rect && Engine::UiRaycaster::Click(rect->GetCanvasRect().center());
    }
    static bool Shown(const char* path) {
        const Engine::GameObject* object = Engine::GameObject::Find(path);
        return object && object->activeInHierarchy();
    }
    // From the main menu, once the fader has uncovered it, to the privacy menu.
    static void OpenPrivacyMenu(Engine::World& world) {
        StepFor(world, 1);
        ASSERT_TRUE(Tap("Canvas/MainMenu/Panel/PrivacyButton"));
        StepFor(world, 1.5f);
    }
    // The region test's errors (node has no picture decoder, so the scene logs others).
    static int LookupErrors(const Engine::LogCapture& log) {
        int count = 0;
        for (const Engine::LogLine& line : log.Lines())
            if (line.level == Engine::LogLevel::Error && line.message.rfind("Exception : ", 0) == 0) ++count;
        return count;
    }
    static int Stored() { return Engine::PlayerPrefs::GetInt(PellumiGdprUtilities::IsCustomGdprRegionKey, -1); }

    WebTestServer server;
    EngineTests::TempDir dataDir, assetsDir;
};

// In the browser the lookup ends in a later frame, with the blocking lookup's outcomes: a custom
// region keeps the privacy settings button, which opens our own consent screen; any other answer
// hides it; a time-out, a broken answer or an HTTP error hide it for this run, store nothing and log.
TEST_F(WebRegionLookupTest, EachOutcomeDecidesThePrivacySettingsAsTheBlockingLookupDoes) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        bool custom;
        int stored;
        const char* error;
    };
    const Case cases[] = {
        {"California", [&] { server.Serve(R"({"ip": "203.0.113.7", "country": "US", "region": "California"})"); }, true, 1, nullptr},
        {"Texas", [&] { server.Serve(R"({"country": "US", "region": "Texas"})"); }, false, 0, nullptr},
        {"time-out", [&] { server.Serve(R"({"country": "US", "region": "Virginia"})"); server.Hold(); }, false, -1,
         "Exception : Operation timed out"},
        {"broken JSON", [&] { server.Serve(R"({"country": "US", "region": "Virg)"); }, false, -1, "Exception : "},
        {"HTTP error", [&] { server.Serve(R"({"country": "US", "region": "Virginia"})", 503); }, false, -1,
         "Exception : HTTP 503"},
    };
    UseLookupTimeout(400);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::PlayerPrefs::DeleteAll();
        server.Release();
        c.arrange();
        const int before = server.requests();
        Engine::LogCapture log;
        Engine::World world;
        Start(world);
        ASSERT_TRUE(StepUntil(world, [] { return PellumiGdprManager::IsInitialized(); }));
        ASSERT_TRUE(StepUntil(world, [&] { return Stored() != -1 || LookupErrors(log) > 0; }));
        OpenPrivacyMenu(world);

        EXPECT_EQ(Shown(kSettingsButton), c.custom);
        if (c.custom) {
            ASSERT_TRUE(Tap(kSettingsButton));
            StepFor(world, 0.1f);
            EXPECT_TRUE(Shown(kCustomScreen));
        }
        EXPECT_EQ(Stored(), c.stored);
        EXPECT_EQ(server.requests() - before, 1);
        EXPECT_EQ(LookupErrors(log), c.error ? 1 : 0);
        if (c.error) EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, c.error));
    }
    server.Release();
}

// The page never waits for the service: frames go on while it has not answered, the button stays
// (the regime is not known yet), and a tap on it waits for the answer instead of asking again.
TEST_F(WebRegionLookupTest, FramesRunWhileTheLookupIsPendingAndATapWaitsForItsAnswer) {
    UseLookupTimeout(8000);
    server.Serve(R"({"country": "US", "region": "Virginia"})");
    server.Hold();
    Engine::World world;
    Start(world);
    ASSERT_TRUE(StepUntil(world, [] { return PellumiGdprManager::IsInitialized(); }));
    ASSERT_TRUE(StepUntil(world, [&] { return server.requests() == 1; }));

    const int64_t framesBefore = world.time().frameCount;
    const auto start = std::chrono::steady_clock::now();
    OpenPrivacyMenu(world);
    EXPECT_GE(world.time().frameCount - framesBefore, 150);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 6s) << "no frame waited for the service";
    EXPECT_TRUE(Shown(kSettingsButton));
    ASSERT_TRUE(Tap(kSettingsButton));
    StepFor(world, 0.5f);
    EXPECT_FALSE(Shown(kCustomScreen));
    EXPECT_EQ(Stored(), -1);

    server.Release();
    ASSERT_TRUE(StepUntil(world, [] { return Shown(kCustomScreen); }));
    EXPECT_TRUE(Shown(kSettingsButton));
    EXPECT_EQ(Stored(), 1);
    EXPECT_EQ(server.requests(), 1);
}

}  // namespace
