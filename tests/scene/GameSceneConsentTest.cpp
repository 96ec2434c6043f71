#include "scene/GameBoot.h"

#include "ads/MaxManager.h"
#include "consent/PellumiGdprManager.h"
#include "flow/GameManager.h"
#include "localization/LocalizationMaster.h"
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
#include "platform/sdk/LocalAdNetwork.h"
#include "platform/sdk/LocalConsentSdk.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRaycaster.h"
#include "scene/ConsentSceneBuilder.h"
#include "scene/SceneSprites.h"
#include "support/LocalGeolocation.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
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
    // Where the geolocation service places the player.
    explicit GameSceneConsentTest(const char* country = "DE", const char* region = "Hesse") : geolocation(country, region) {}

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

    // The local SDKs installed and the game's scene loaded into `world`, as the desktop starts it.
    struct Started {
        std::shared_ptr<Engine::LocalConsentSdk> consent;
        std::shared_ptr<Engine::LocalAdNetwork> network;
    };
    static Started Start(Engine::World& world, bool consentRequired,
                         std::optional<Engine::ConsentFormError> updateError = std::nullopt) {
        Engine::Random::InitState(20261223);
        Engine::LocalAdNetwork::Options adOptions;
        adOptions.loadDelaySeconds = 0.5f;
        Started started{nullptr, std::make_shared<Engine::LocalAdNetwork>(adOptions)};
        Engine::LocalConsentSdk::Options consentOptions;
        consentOptions.consentRequired = consentRequired;
        consentOptions.autoAnswerSeconds.reset();
        consentOptions.updateError = std::move(updateError);
        started.consent = std::make_shared<Engine::LocalConsentSdk>(consentOptions);
        GameBoot::Start(world, {.consent = started.consent, .ads = started.network});
        return started;
    }

    // A click where the player sees the object (a path from the root of its canvas), as the mouse
    // makes it; false when nothing took it.
    static bool Click(const char* path) {
        const Engine::GameObject* target = Engine::GameObject::Find(path);
        if (!target) return false;
        const auto* rect = target->GetComponent<Engine::RectTransform>();
        return rect && Engine::UiRaycaster::Click(rect->GetCanvasRect().center());
    }
    static const std::string& TextAt(const char* path) {
        static const std::string none = "(no text)";
        const Engine::GameObject* go = Engine::GameObject::Find(path);
        const auto* text = go ? go->GetComponent<Engine::Text>() : nullptr;
        return text ? text->text : none;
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
        Engine::World world;
        const auto [consent, network] =
            Start(world, c.required, c.updateFails ? std::optional(Engine::ConsentFormError{7, "Network unreachable"}) : std::nullopt);
        GameManager* game = GameManager::instance();
        ASSERT_NE(game, nullptr);
        ASSERT_NE(MaxManager::instance(), nullptr);

        if (c.accepts) {
            ASSERT_TRUE(StepUntil(world, [&] { return consent->ShownForm().has_value(); }, 2));
            StepFor(world, 3);
            // The form over the main menu, and no advert work before it is answered.
            EXPECT_TRUE(consent->ShownForm().has_value());
            EXPECT_TRUE(game->mainMenu->gameObject()->activeInHierarchy());
            EXPECT_FALSE(network->IsInitialized());
            EXPECT_FALSE(MaxManager::instance()->IsRewardedReady());
            Engine::GameObject* answer =
                Engine::GameObject::Find(*c.accepts ? "ConsentForm/Shade/Panel/AcceptButton" : "ConsentForm/Shade/Panel/DeclineButton");
            ASSERT_NE(answer, nullptr);
            answer->GetComponent<Engine::Button>()->Press();
        }
        ASSERT_TRUE(StepUntil(world, [&] { return network->IsInitialized(); }, 2));
        EXPECT_FALSE(consent->ShownForm().has_value());
        ASSERT_TRUE(StepUntil(world, [] { return MaxManager::instance()->IsRewardedReady(); }, 1));
        EXPECT_TRUE(MaxManager::instance()->IsInterstitialReady());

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

// The consent SDK's forms and the ad network's video are outside screens: they speak the device's
// language, whichever language the game was given, where the player meets them in the game.
TEST_F(GameSceneConsentTest, TheSdkScreensSpeakTheDevicesLanguage) {
    struct Case {
        Engine::SystemLanguage device;
        std::optional<std::string> game;  // the language the game was asked for; empty: the device's
        const char* title;
        const char* accept;
        const char* decline;
        const char* optionsTitle;
        const char* advert;
        const char* close;
    };
    const Case cases[] = {
        {Engine::SystemLanguage::French, std::nullopt, "Votre vie priv\u00e9e", "Accepter", "Refuser",
         "Options de confidentialit\u00e9", "Publicit\u00e9", "Fermer"},
        {Engine::SystemLanguage::Arabic, std::nullopt, "\u062e\u0635\u0648\u0635\u064a\u062a\u0643", "\u0642\u0628\u0648\u0644",
         "\u0631\u0641\u0636", "\u062e\u064a\u0627\u0631\u0627\u062a \u0627\u0644\u062e\u0635\u0648\u0635\u064a\u0629",
         "\u0625\u0639\u0644\u0627\u0646", "\u0625\u063a\u0644\u0627\u0642"},
        // A device language they do not speak gets English, while the game plays in French.
        {Engine::SystemLanguage::German, "fr", "Your privacy", "Accept", "Decline", "Privacy options", "Advert", "Close"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Engine::SystemLanguageName(c.device));
        Engine::PlayerPrefs::DeleteAll();
        Engine::Application::SetSystemLanguage(c.device);
        EngineTests::ScopedEnv language(LocalizationMaster::LANGUAGE_ENV, c.game);
        Engine::World world;
        const auto [consent, network] = Start(world, true);

        ASSERT_TRUE(StepUntil(world, [&] { return consent->ShownForm().has_value(); }, 2));
        EXPECT_EQ(TextAt("ConsentForm/Shade/Panel/Title"), c.title);
        EXPECT_EQ(TextAt("ConsentForm/Shade/Panel/AcceptButton/Label"), c.accept);
        EXPECT_EQ(TextAt("ConsentForm/Shade/Panel/DeclineButton/Label"), c.decline);
        ASSERT_TRUE(Click("ConsentForm/Shade/Panel/AcceptButton"));
        ASSERT_TRUE(StepUntil(world, [] { return MaxManager::instance()->IsRewardedReady(); }, 3));
        if (c.game) {
            EXPECT_EQ(LocalizationMaster::Instance()->GetCurrentLoadedLanguage(), *c.game);
        }

        // The privacy options, from the privacy menu's settings button.
        ASSERT_TRUE(Click("Canvas/MainMenu/Panel/PrivacyButton"));
        StepFor(world, 1.5f);
        ASSERT_TRUE(Click("Canvas/PrivacyMenu/Panel/PrivacySettingsButton"));
        ASSERT_TRUE(StepUntil(world, [&] { return consent->ShownForm() == Engine::ConsentFormKind::PrivacyOptions; }, 2));
        EXPECT_EQ(TextAt("PrivacyOptionsForm/Shade/Panel/Title"), c.optionsTitle);
        EXPECT_EQ(TextAt("PrivacyOptionsForm/Shade/Panel/DeclineButton/Label"), c.decline);
        ASSERT_TRUE(Click("PrivacyOptionsForm/Shade/Panel/DeclineButton"));
        StepFor(world, 0.1f);
        ASSERT_FALSE(consent->ShownForm().has_value());

        // A video for free gems, from the currency bar over the main menu.
        ASSERT_TRUE(Click("Canvas/PrivacyMenu/Panel/BackButton"));
        StepFor(world, 1.5f);
        ASSERT_TRUE(Click("Canvas/CoinsMenu/Panel/BuyGemsButton"));
        StepFor(world, 1.5f);
        ASSERT_TRUE(Click("Canvas/BuyGems/Panel/WatchButton"));
        ASSERT_TRUE(StepUntil(world, [&] { return network->overlay() != nullptr; }, 1));
        const Engine::Transform* video = network->overlay()->root()->transform();
        EXPECT_EQ(video->Find("Label")->gameObject()->GetComponent<Engine::Text>()->text, c.advert);
        EXPECT_EQ(video->Find("CloseButton/Label")->gameObject()->GetComponent<Engine::Text>()->text, c.close);
        const auto& closeArt = video->Find("CloseButton")->gameObject()->GetComponent<Engine::Image>()->sprite;
        EXPECT_TRUE(closeArt && closeArt->hasPixels() && closeArt->vectorDocument());
        EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
    }
}

// A player in California opens the custom consent screen from the privacy menu; its do-not-sell switch
// shows whether it is on by its track's colour and its knob's end, as stored, and as clicked.
class CustomConsentSceneTest : public GameSceneConsentTest {
protected:
    CustomConsentSceneTest() : GameSceneConsentTest("US", "California") {}

    static void ExpectSwitchShows(bool on) {
        const Engine::GameObject* track = Engine::GameObject::Find("Canvas/CustomGdpr/Panel/DoNotSellSwitch");
        const Engine::GameObject* knob = Engine::GameObject::Find("Canvas/CustomGdpr/Panel/DoNotSellSwitch/Handle");
        ASSERT_TRUE(track && knob && track->activeInHierarchy() && knob->activeInHierarchy());
        const std::shared_ptr<Engine::Sprite>& picture = track->GetComponent<Engine::Image>()->sprite;
        ASSERT_TRUE(picture && picture->hasPixels());
        EXPECT_EQ(picture, SceneSprites::Get(on ? "GdprSwitchOn" : "GdprSwitchOff"));
        // The track's middle: green when on, grey when off.
        const uint8_t* middle = &picture->pixels()[(static_cast<size_t>(picture->height() / 2) * picture->width() + picture->width() / 2) * 4];
        const int r = middle[0], g = middle[1], b = middle[2];
        if (on)
            EXPECT_TRUE(g > r + 60 && g > b + 40) << r << "," << g << "," << b;
        else
            EXPECT_TRUE(std::abs(r - g) < 20 && std::abs(g - b) < 20 && g > 100) << r << "," << g << "," << b;
        // The knob inside the track, at its right end when on and its left end when off.
        const Engine::Rect t = track->GetComponent<Engine::RectTransform>()->GetCanvasRect();
        const Engine::Rect k = knob->GetComponent<Engine::RectTransform>()->GetCanvasRect();
        EXPECT_TRUE(k.x >= t.x && k.x + k.width <= t.x + t.width && k.y >= t.y && k.y + k.height <= t.y + t.height);
        const float offset = k.center().x - t.center().x;
        if (on)
            EXPECT_GT(offset, t.width / 5);
        else
            EXPECT_LT(offset, -t.width / 5);
    }
};

TEST_F(CustomConsentSceneTest, TheDoNotSellSwitchShowsWhetherItIsOn) {
    using PellumiStudio::PellumiLibs::GDPR::PellumiGdprManager;
    for (const bool stored : {false, true}) {
        SCOPED_TRACE(stored ? "stored on" : "stored off");
        const int lookupsBefore = geolocation.lookups();
        Engine::PlayerPrefs::DeleteAll();
        if (stored) Engine::PlayerPrefs::SetInt(PellumiGdprManager::DO_NOT_SELL_KEY, 1);
        Engine::World world;
        Start(world, false);
        ASSERT_TRUE(StepUntil(world, [] { return PellumiGdprManager::IsInitialized(); }, 2));
        StepFor(world, 1);  // the fader uncovers the main menu
        ASSERT_TRUE(Click("Canvas/MainMenu/Panel/PrivacyButton"));
        StepFor(world, 1.5f);
        ASSERT_TRUE(Click("Canvas/PrivacyMenu/Panel/PrivacySettingsButton"));
        Frame(world);
        const Engine::GameObject* screen = Engine::GameObject::Find("Canvas/CustomGdpr");
        ASSERT_TRUE(screen && screen->activeInHierarchy());
        ExpectSwitchShows(stored);

        for (const bool on : {!stored, stored}) {
            ASSERT_TRUE(Click("Canvas/CustomGdpr/Panel/DoNotSellSwitch"));
            Frame(world);
            ExpectSwitchShows(on);
            EXPECT_EQ(Engine::PlayerPrefs::GetInt(PellumiGdprManager::DO_NOT_SELL_KEY, 0), on ? 1 : 0);
        }
        // Accepted with the switch turned on, the screen opens again showing it on.
        ASSERT_TRUE(Click("Canvas/CustomGdpr/Panel/DoNotSellSwitch"));
        ASSERT_TRUE(Click("Canvas/CustomGdpr/Panel/AcceptButton"));
        Frame(world);
        ASSERT_FALSE(screen->activeInHierarchy());
        ASSERT_TRUE(Click("Canvas/PrivacyMenu/Panel/PrivacySettingsButton"));
        Frame(world);
        ExpectSwitchShows(!stored);
        EXPECT_EQ(geolocation.lookups() - lookupsBefore, 1) << "looked up once, then remembered";
        EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
    }
}
