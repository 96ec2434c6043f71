#include "scene/GameBoot.h"

#include "ads/MaxManager.h"
#include "app/Autopilot.h"
#include "app/DesktopControls.h"
#include "app/UiNavigator.h"
#include "flow/GameManager.h"
#include "localization/LocalizationMaster.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/io/Application.h"
#include "platform/io/LogCapture.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/io/ScopedEnv.h"
#include "platform/io/Settings.h"
#include "platform/io/WallClock.h"
#include "platform/physics/LayerMask.h"
#include "platform/random/Random.h"
#include "platform/sdk/LocalAdNetwork.h"
#include "platform/sdk/LocalConsentSdk.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "progression/GemsManager.h"
#include "progression/PlayerPrefsG.h"
#include "progression/ProgressManager.h"
#include "progression/UpgradeButton.h"
#include "scene/UiKit.h"
#include "ui/HUD.h"
#include "world/LevelManager.h"
#include "support/ScenePaths.h"

#include <fmt/format.h>
#include "SceneTestState.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <regex>
#include <string>
#include <thread>

using namespace Quillfen::Vorlane;

namespace {

// What a player reads, in each of the game's languages.
struct Language {
    const char* code;
    Engine::SystemLanguage device;
    const char* gameOver;
    const char* paused;
    const char* levelComplete;  // the win screen's title
    const char* levelEnded;     // the message as the finish line is crossed
    const char* freeGift;
    const char* watchVideo;  // the caption of the doubler's video button
};

const Language kLanguages[] = {
    {"en", Engine::SystemLanguage::English, "Game Over", "Paused", "Level Complete", "Level complete!", "Free Gift",
     "Watch a video for"},
    {"fr", Engine::SystemLanguage::French, "Partie terminée", "En pause", "Niveau terminé", "Niveau terminé\u00a0!",
     "Cadeau gratuit", "Regarde une vidéo pour"},
    {"ar", Engine::SystemLanguage::Arabic, "انتهت اللعبة", "إيقاف مؤقت", "اكتملت المرحلة", "اكتمل المستوى!", "هدية مجانية",
     "شاهد فيديو لتحصل على"},
};

void PrintTo(const Language& language, std::ostream* out) { *out << language.code; }

// The game's scene as the desktop starts it on a device in the journey's language: the local consent
// SDK (consent required; the player answers the form) and the local ad network with short videos.
// The player's hands are the window's own controls: taps go through the pointer's hit path and keys
// through the keyboard, and nothing else reaches the game.
class PlayerJourneyTest : public ::testing::TestWithParam<Language> {
protected:
    void SetUp() override {
        SceneTests::SceneTestState::Fresh();
        Engine::Application::SetSystemLanguage(GetParam().device);
        Engine::Application::SetUrlOpener([](const std::string&) { return true; });
    }
    void TearDown() override { SceneTests::SceneTestState::Restore(); }

    // Starts the game. `consentAnswered`: the player answered the form on an earlier start.
    void Start(bool consentAnswered) {
        if (consentAnswered)
            Engine::PlayerPrefs::SetInt(Engine::LocalConsentSdk::ANSWER_KEY, 1);
        else
            Engine::PlayerPrefs::DeleteKey(Engine::LocalConsentSdk::ANSWER_KEY);
        Engine::LocalAdNetwork::Options ads;
        ads.loadDelaySeconds = 0.5f;
        ads.videoSeconds = 2;
        network = std::make_shared<Engine::LocalAdNetwork>(ads);
        Engine::LocalConsentSdk::Options consentOptions;
        consentOptions.consentRequired = true;
        consentOptions.autoAnswerSeconds.reset();
        consent = std::make_shared<Engine::LocalConsentSdk>(consentOptions);
        GameBoot::Start(world, {.consent = consent, .ads = network});
        game = GameManager::instance();
        ASSERT_NE(game, nullptr);
        canvas = Engine::GameObject::Find("Canvas")->transform();
        if (consentAnswered) {
            ASSERT_TRUE(WaitUntil([this] { return network->IsInitialized(); }, 5));
        }
    }

    // One frame of `seconds`, the autopilot steering when it is on; a little real time passes, for
    // the consent SDK's worker.
    void Frame(float seconds = 1.0f / 60) {
        if (pilot) pilot->BeforeFrame(seconds);
        world.Step(seconds);
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    bool WaitUntil(const std::function<bool()>& done, float seconds, float frame = 1.0f / 60) {
        for (float t = 0; t < seconds && !done(); t += frame) Frame(frame);
        return done();
    }
    void Wait(float seconds) {
        WaitUntil([] { return false; }, seconds);
    }

    Engine::GameObject* Control(const std::string& path) const {
        Engine::Transform* t = canvas->Find(path);
        return t ? t->gameObject() : Engine::GameObject::Find(path);
    }
    // Waits for the control to be on screen and at rest, then taps its centre.
    void Tap(const std::string& path, float patience = 5) {
        Engine::GameObject* go = Control(path);
        ASSERT_NE(go, nullptr) << "no " << path << " on screen";
        const auto* control = go->GetComponent<Engine::Selectable>();
        ASSERT_NE(control, nullptr) << path;
        ASSERT_TRUE(WaitUntil([control] { return Desktop::UiNavigator::IsSettled(*control); }, patience))
            << path << " never came within reach";
        hands.Tap(*go);
        Frame();
    }
    void PressKey(Engine::KeyCode key) {
        hands.KeyDown(key);
        Frame();
        hands.KeyUp(key);
        Frame();
    }

    bool Shown(const Engine::Ref<MenuScreen>& screen) const {
        return screen && screen->gameObject()->activeInHierarchy() && screen->CanvasGroup()->alpha > 0.99f;
    }
    // Whether a text that reads `text` is on screen under `root`.
    static bool Shows(const Engine::GameObject* root, const std::string& text) {
        for (const Engine::Text* t : root->GetComponentsInChildren<Engine::Text>())
            if (t->text == text && t->isActiveAndEnabled() && Engine::CanvasGroup::EffectiveAlpha(t->gameObject()) > 0.5f)
                return true;
        return false;
    }
    const std::string& TextOf(const std::string& path) const {
        static const std::string none = "<no text>";
        Engine::GameObject* go = Control(path);
        const auto* text = go ? go->GetComponent<Engine::Text>() : nullptr;
        return text ? text->text : none;
    }
    const HUD& Hud() const { return *game->menuSystem->HUD(); }

    void PlayLevel() {
        Tap("MainMenu/Panel/LevelMode/PlayButton");
        ASSERT_TRUE(WaitUntil([] { return GameManager::CurrentState() == GameState::Playing; }, 3));
    }

    EngineTests::ScopedEnv noLanguageFlag{LocalizationMaster::LANGUAGE_ENV, std::nullopt};
    EngineTests::ScopedEnv adKey{MaxManager::SDK_KEY_ENV, "journey-ad-sdk-key_" + std::string(67, 'j')};
    Engine::LogCapture log;
    Engine::World world;
    std::shared_ptr<Engine::LocalAdNetwork> network;
    std::shared_ptr<Engine::LocalConsentSdk> consent;
    Desktop::DesktopControls hands;
    std::optional<Headless::Autopilot> pilot;
    GameManager* game = nullptr;
    Engine::Transform* canvas = nullptr;
};

INSTANTIATE_TEST_SUITE_P(Languages, PlayerJourneyTest, ::testing::ValuesIn(kLanguages),
                         [](const auto& info) { return std::string(info.param.code); });

}  // namespace

// A new player: the consent form over the main menu, accepted; level 1 played without steering into
// the first obstacle; the game-over screen with the run's distance, the record and the progress of
// the player's level; back to the main menu.
TEST_P(PlayerJourneyTest, ANewPlayerAcceptsTheFormCrashesInLevelOneAndSeesTheGameOver) {
    Start(false);
    ASSERT_TRUE(WaitUntil([this] { return consent->ShownForm().has_value(); }, 3));
    EXPECT_FALSE(network->IsInitialized()) << "no advert before the answer";
    Tap("ConsentForm/Shade/Panel/AcceptButton");
    ASSERT_TRUE(WaitUntil([this] { return !consent->ShownForm() && network->IsInitialized(); }, 5));
    ASSERT_TRUE(WaitUntil([this] { return Shown(game->mainMenu); }, 3));
    EXPECT_EQ(TextOf("MainMenu/Panel/LevelMode/LevelTitle"), "1");

    PlayLevel();
    const LevelManager& scroller = *game->levelManager;
    ASSERT_TRUE(WaitUntil([this] { return game->player->crashed; }, 60)) << "level 1 has nothing to hit";
    const float distance = scroller.TotalDistance();
    // A revive may be offered to a run that went far enough; this player lets it run out.
    ASSERT_TRUE(WaitUntil([this] { return Shown(game->restartMenu); }, 12));
    Wait(3.5f);  // the counters and the level bar
    const Engine::GameObject* screen = game->restartMenu->gameObject();
    EXPECT_TRUE(Shows(screen, GetParam().gameOver));
    const std::string metres = fmt::format("{}m", static_cast<int>(std::ceil(distance)));
    EXPECT_TRUE(Shows(screen, metres)) << "the run's distance and record, " << metres;
    EXPECT_TRUE(Shows(screen, fmt::format("{:.2f}%", ProgressManager::currentProgressPercentage())));
    EXPECT_EQ(TextOf("RestartMenu/Panel/Level/LevelText"), std::to_string(ProgressManager::currentLevel()));
    EXPECT_FALSE(Shown(game->mainMenu));

    Tap("RestartMenu/Panel/HomeButton");
    ASSERT_TRUE(WaitUntil([this] { return Shown(game->mainMenu); }, 4));
    EXPECT_EQ(GameManager::CurrentState(), GameState::InMenus);
    EXPECT_EQ(TextOf("MainMenu/Panel/LevelMode/LevelTitle"), "1") << "a lost level is played again";
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
}

// Coins saved by earlier play buy a coins upgrade from its button: the price it showed leaves the
// purse, and the button shows the next level.
TEST_P(PlayerJourneyTest, CoinsFromEarlierPlayBuyAnUpgrade) {
    PlayerPrefsG::SetInt(GemsManager::COINS_KEY, 1500);
    Start(true);
    ASSERT_TRUE(WaitUntil([this] { return Shown(game->mainMenu); }, 3));
    EXPECT_EQ(TextOf("CoinsMenu/Panel/CoinsText"), "1500");
    const UpgradeButton* coinsUpgrade = nullptr;
    for (const UpgradeButton* u : game->mainMenu->gameObject()->GetComponentsInChildren<UpgradeButton>())
        if (u->type == UpgradeType::Coins) coinsUpgrade = u;
    ASSERT_NE(coinsUpgrade, nullptr) << "the main menu offers no coins upgrade";
    ASSERT_TRUE(coinsUpgrade->coinsText && coinsUpgrade->levelText);
    EXPECT_EQ(coinsUpgrade->levelText->text, "Lvl.1");
    const int price = std::stoi(coinsUpgrade->coinsText->text);

    Tap(PathOf(coinsUpgrade->gameObject()).substr(std::string("Canvas/").size()));
    Wait(1.5f);  // the counter counts down
    EXPECT_EQ(coinsUpgrade->levelText->text, "Lvl.2");
    EXPECT_EQ(TextOf("CoinsMenu/Panel/CoinsText"), std::to_string(1500 - price));
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
}

// The free gift falls due a moment after the first start; the player takes it, the gems fly to the
// counters, and the button counts down to the next one.
TEST_P(PlayerJourneyTest, ThePlayerTakesTheFreeGift) {
    Start(true);
    ASSERT_TRUE(WaitUntil([this] { return Shown(game->mainMenu); }, 3));
    const Engine::GameObject* gift = Control("MainMenu/GiftButton");
    ASSERT_NE(gift, nullptr);
    EXPECT_TRUE(Shows(gift, GetParam().freeGift));
    EXPECT_EQ(TextOf("MainMenu/PlayerCard/GemsText"), "0");
    Engine::WallClock::Advance(2);
    Wait(1.1f);
    EXPECT_EQ(TextOf("MainMenu/GiftButton/GiftTimer"), "00:00:00") << "due";

    Tap("MainMenu/GiftButton");
    Wait(2.5f);  // the shower and the counters
    const std::string gems = TextOf("MainMenu/PlayerCard/GemsText");
    EXPECT_GE(std::stoi(gems), 5);
    EXPECT_LE(std::stoi(gems), 15);
    EXPECT_EQ(TextOf("CoinsMenu/Panel/GemsText"), gems);
    const std::string timer = TextOf("MainMenu/GiftButton/GiftTimer");
    EXPECT_TRUE(std::regex_match(timer, std::regex(R"(\d+:\d\d:\d\d)"))) << timer;
    EXPECT_NE(timer, "00:00:00");
    Tap("MainMenu/GiftButton");  // not due again: nothing more
    Wait(1.5f);
    EXPECT_EQ(TextOf("MainMenu/PlayerCard/GemsText"), gems);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
}

// Level 1 won with the steering of a perfect player (the autopilot steers, the test only taps), the
// win screen's coins multiplied by the video the doubler offers, and taken home.
TEST_P(PlayerJourneyTest, ALevelWonWhoseCoinsAVideoMultiplies) {
    Start(true);
    ASSERT_TRUE(WaitUntil([] { return MaxManager::instance() && MaxManager::instance()->IsRewardedReady(); }, 3));
    ASSERT_TRUE(WaitUntil([this] { return Shown(game->mainMenu); }, 3));
    pilot.emplace(Headless::Autopilot::Settings{.skill = 1, .seed = 7, .useMenus = false});
    PlayLevel();
    ASSERT_TRUE(WaitUntil([] { return GameManager::CurrentState() != GameState::Playing; }, 120, 1.0f / 30));
    ASSERT_EQ(GameManager::CurrentState(), GameState::Win);
    pilot.reset();
    EXPECT_TRUE(WaitUntil([this] { return Shows(Control("InfoPopup"), GetParam().levelEnded); }, 1));

    ASSERT_TRUE(WaitUntil([this] { return Shown(game->winMenu); }, 5));
    const Engine::GameObject* screen = game->winMenu->gameObject();
    EXPECT_TRUE(Shows(screen, GetParam().levelComplete));
    // The level's coins count up to what it pays.
    EXPECT_TRUE(WaitUntil([this] { return TextOf("WinMenu/Panel/RewardText") == "+157"; }, 1))
        << TextOf("WinMenu/Panel/RewardText");
    // The offer on the button as it is tapped: "watch", the multiplier, then what it pays.
    Engine::Button* doubler = Control("WinMenu/Panel/DuplerButton")->GetComponent<Engine::Button>();
    EXPECT_TRUE(Shows(doubler->gameObject(), GetParam().watchVideo));
    ASSERT_TRUE(WaitUntil([doubler] { return Desktop::UiNavigator::IsSettled(*doubler); }, 2));
    const std::string offer = UiKit::ButtonLabel(doubler)->text;
    hands.Tap(*doubler->gameObject());
    std::smatch m;
    ASSERT_TRUE(std::regex_match(offer, m, std::regex(R"((\d)x = (\d+))"))) << offer;
    EXPECT_EQ(std::stoi(m[2].str()), 157 * std::stoi(m[1].str()));
    ASSERT_TRUE(WaitUntil([this] { return network->IsShowing(); }, 1)) << "the video";
    ASSERT_TRUE(WaitUntil([this] { return !network->IsShowing(); }, 4));
    const std::string paid = "+" + m[2].str();
    EXPECT_TRUE(WaitUntil([this, &paid] { return TextOf("WinMenu/Panel/RewardText") == paid; }, 3))
        << TextOf("WinMenu/Panel/RewardText");

    // The coins picked up on the way are in the purse already; the level's come on top.
    const int collected = std::stoi(TextOf("CoinsMenu/Panel/CoinsText"));
    Tap("WinMenu/Panel/HomeButton");
    ASSERT_TRUE(WaitUntil([this] { return Shown(game->mainMenu); }, 5));
    Wait(1.5f);
    EXPECT_EQ(TextOf("CoinsMenu/Panel/CoinsText"), std::to_string(collected + std::stoi(m[2].str())));
    EXPECT_EQ(TextOf("MainMenu/Panel/LevelMode/LevelTitle"), "2");
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
}

// The back key pauses a run; the pause screen's home button leaves it for the main menu, with the
// game's time running again and the run's display gone.
TEST_P(PlayerJourneyTest, APausedRunLeftForTheMainMenu) {
    Start(true);
    ASSERT_TRUE(WaitUntil([this] { return Shown(game->mainMenu); }, 3));
    PlayLevel();
    Wait(2);
    PressKey(Engine::KeyCode::Escape);
    ASSERT_TRUE(WaitUntil([this] { return Shown(game->pauseMenu); }, 1));
    EXPECT_TRUE(Shows(game->pauseMenu->gameObject(), GetParam().paused));
    const std::string distance = Hud().distanceText->text;
    Wait(1);
    EXPECT_EQ(Hud().distanceText->text, distance) << "the run stands still";

    Tap("PauseMenu/Panel/HomeButton");
    ASSERT_TRUE(WaitUntil([this] { return Shown(game->mainMenu); }, 4));
    EXPECT_EQ(GameManager::CurrentState(), GameState::InMenus);
    EXPECT_FALSE(Shown(game->pauseMenu));
    Wait(1);
    EXPECT_LT(Hud().canvasGroup->alpha, 0.01f) << "the run's distance and speed still on show";
    EXPECT_EQ(TextOf("MainMenu/Panel/LevelMode/LevelTitle"), "1");
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
}
