/*
 * Boots the game scene and checks the main menu's promotion button twice: with no service
 * answering, where it must stay hidden without complaints, and with a local server offering one
 * app, where its picture must reach the draw list and a press must open the app's link. UseHost,
 * where a test needs it, comes before Load so that the game starts with the changed settings. Load
 * sets `ad`, which Shown dereferences. Preferences, settings, the assets directory and the URL
 * opener are process-wide, so SetUp and TearDown reset them around the tests.
 */
#include "scene/GameBoot.h"

#include "ads/CrossPormotionAd.h"
#include "ads/PromotionServer.h"
#include "app/SdlImageDecoder.h"
#include "app/UiDrawList.h"
#include "flow/GameManager.h"
#include "platform/core/World.h"
#include "platform/io/Application.h"
#include "platform/io/Http.h"
#include "platform/io/Json.h"
#include "platform/io/LogCapture.h"
#include "platform/io/Paths.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/io/Settings.h"
#include "platform/io/TempDir.h"
#include "platform/physics/LayerMask.h"
#include "platform/random/Random.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "support/TestPictures.h"
#include "ui/SettingsManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

using namespace Quillfen::Vorlane;

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr const char* kButtonPath = "MainMenu/MoreAppsButton";

// Joins the messages of lines above Info, so that a failed comparison with "" prints what was
// logged.
std::string Complaints(const Engine::LogCapture& log) {
    std::string out;
    for (const Engine::LogLine& line : log.Lines())
        if (line.level != Engine::LogLevel::Info) out += line.message + "\n";
    return out;
}

// The game's scene with the main menu's promotion button; links are recorded instead of opened.
class MoreAppsButtonSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::PlayerPrefs::DeleteAll();
        Engine::Random::InitState(20261223);
        Engine::Application::SetMobilePlatform(false);
        // The lambda holds `this`, so the opener must not be used once the fixture is gone.
        Engine::Application::SetUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        Desktop::SdlImageDecoder::Install();
    }
    void TearDown() override {
        // Runs while `server` still exists, as members are destroyed only after TearDown returns.
        Engine::Http::Shutdown();
        Desktop::SdlImageDecoder::Install();  // the suite's own, for the scene's icons
        Engine::Paths::SetAssetsDirectory({});
        // Reloading after the directory changes keeps the next test from seeing the edited copy in
        // `assets`.
        Engine::Settings::Reload();
        Engine::LayerMask::ResetForTests();
        Engine::Application::ResetForTests();
        Engine::PlayerPrefs::DeleteAll();
    }

    // The shipped assets, with the cross-promotion service at `host`.
    void UseHost(const std::string& host) {
        // The whole directory is copied because it replaces the shipped one for the scene too;
        // only settings.json differs.
        std::filesystem::copy(VORLANE_ASSETS_DIR, assets.Path(), std::filesystem::copy_options::recursive);
        auto settings = Engine::Json::Parse(assets.Read("settings.json"));
        ASSERT_TRUE(settings);
        (*settings)["crossPromotionHost"] = host;
        assets.Write("settings.json", settings->dump(2));
        Engine::Paths::SetAssetsDirectory(assets.Path());
        Engine::Settings::Reload();
    }
    void Load() {
        GameBoot::Start(world);
        world.Step(kFrame);
        Engine::Transform* found = Engine::GameObject::Find("Canvas")->transform()->Find(kButtonPath);
        ASSERT_NE(found, nullptr);
        ad = found->gameObject()->GetComponent<CrossPormotionAd>();
        ASSERT_NE(ad, nullptr);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(kFrame);
    }
    // All three parts must agree, so a button that is only half switched on counts as not shown.
    bool Shown() const {
        return ad->GetComponent<Engine::Button>()->IsInteractable() && ad->GetComponent<Engine::Image>()->enabled() &&
               ad->transform()->Find("Image")->gameObject()->activeInHierarchy();
    }

    AdsTests::PromotionServer server;  // outlives the client's connections, which TearDown closes
    EngineTests::TempDir assets;
    Engine::LogCapture log;
    // Declared after the server, the directory and the log, so it is destroyed before them.
    Engine::World world;
    std::vector<std::string> opened;
    // Borrowed from the scene; null until Load has found it.
    CrossPormotionAd* ad = nullptr;
};

}  // namespace

// The shipped settings point at a host where nothing listens, as on any player's computer.
TEST_F(MoreAppsButtonSceneTest, WithTheServiceUnreachableTheMenuShowsNoPromotionAndLogsNoComplaint) {
    Engine::Settings::Reload();
    Load();
    const auto* settings = Engine::FindObjectOfType<SettingsManager>(true);
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->MoreAppsButton.get(), ad->gameObject());
    // 300 frames of 1/60 second: five seconds of game time for a late promotion or a retry to show
    // itself.
    Frames(5 * 60);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(Complaints(log), "");
    // The check above already limits such a line to Info level; here one is accepted, but not a
    // repeat.
    EXPECT_LE(std::count_if(log.Lines().begin(), log.Lines().end(),
                            [](const Engine::LogLine& line) { return line.message.starts_with("WWW Error"); }),
              1);
}

TEST_F(MoreAppsButtonSceneTest, ThePromotedAppShowsInTheMainMenuAndItsPictureIsDrawn) {
    // The 6 by 6 size is what the sprite's width is compared with below.
    server.Picture("one", TestPictures::Png(6, 6));
    server.Serve(R"({"apps": [{"imageUrl": ")" + server.PictureUrl("one") +
                 R"(", "downloadUrl": "https://play.google.com/store/apps/details?id=com.quillfen.one", "probability": 100}]})");
    UseHost(server.Host());
    Load();
    ASSERT_TRUE(AdsTests::PumpUntil(world, [&] { return Shown(); }));
    Frames(90);  // the fader uncovers the main menu

    Desktop::UiDrawList list;
    list.Build();
    const Engine::Image* picture = ad->GetComponent<Engine::Image>();
    // Matches by component address, so another image with an equal sprite cannot pass for this
    // one.
    const auto drawn = std::find_if(list.items().begin(), list.items().end(),
                                    [&](const Desktop::UiItem& item) { return item.image == picture; });
    ASSERT_NE(drawn, list.items().end());
    EXPECT_EQ(drawn->kind, Desktop::UiItem::Kind::Sprite);
    EXPECT_GT(drawn->color.a, 0.99f);
    EXPECT_EQ(picture->sprite->width(), 6);

    ad->GetComponent<Engine::Button>()->Press();
    // Comparing the whole list also proves that one press opens the link exactly once.
    EXPECT_EQ(opened, std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.quillfen.one"});
    EXPECT_EQ(Complaints(log), "");
}
