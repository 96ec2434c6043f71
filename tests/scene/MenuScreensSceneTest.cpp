/*
 * Boots the whole game scene and works its menus as a player would, pressing buttons by their path
 * under the canvas and stepping the world until the screens have changed. The fixture resets the
 * shared state, starts the game and waits for the main menu before each test, then restores that
 * state afterwards. A press only begins a transition, so the tests step enough frames before they
 * look at the result. Game time moves with those frames, while the wall clock stands still until a
 * test advances it.
 */
#include "scene/GameBoot.h"

#include "flow/GameManager.h"
#include "localization/LocalizationMaster.h"
#include "localization/LocalizedText.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/io/Application.h"
#include "platform/io/Json.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/io/ScopedEnv.h"
#include "platform/io/Settings.h"
#include "platform/io/WallClock.h"
#include "platform/physics/LayerMask.h"
#include "platform/random/Random.h"
#include "platform/render/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/GemsManager.h"
#include "progression/UpgradeButton.h"
#include "scene/SceneSprites.h"
#include "ui/SettingsManager.h"
#include "ui/StartGameMenu.h"
#include "world/Level.h"
#include "support/ScenePaths.h"

#include "SceneTestState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

using namespace Quillfen::Vorlane;

namespace {

// Waits are counted in these frames: 60 make one second, so Frames(90) is 1.5 s.
constexpr float kFrame = 1.0f / 60;

using Table = std::map<std::string, std::string>;

// Values that are not strings are left out, and anything that does not parse to an object gives an
// empty table. A broken language file therefore shows up as failed key checks in the label test.
Table ShippedTable(const std::string& code) {
    std::ifstream in(std::filesystem::path(VORLANE_ASSETS_DIR) / "localization" / (code + ".json"), std::ios::binary);
    const auto json = Engine::Json::Parse(std::string(std::istreambuf_iterator<char>(in), {}));
    Table table;
    if (json && json->is_object())
        for (const auto& [key, value] : json->items())
            if (value.is_string()) table[key] = value.get<std::string>();
    return table;
}

// Covers Latin letters with their accented forms, and Arabic letters. The signs × (0xD7) and ÷
// (0xF7) sit among the accented letters and are cut out, and the Arabic-Indic digits (0x660 to
// 0x669) fall in the gap between the last two ranges, so neither signs nor digits can form a word.
bool IsLetter(char32_t cp) {
    return (cp >= U'A' && cp <= U'Z') || (cp >= U'a' && cp <= U'z') ||
           (cp >= 0xC0 && cp <= 0x24F && cp != 0xD7 && cp != 0xF7) || (cp >= 0x620 && cp <= 0x64A) ||
           (cp >= 0x671 && cp <= 0x6D3);
}

// A run of two or more letters: a word that some language would spell otherwise. Numbers, signs and
// single-letter units ("m", "m/s", "x2") are not words.
bool HoldsAWord(const std::string& utf8) {
    // Letters seen in a row so far; any other character sets it back to 0. "m/s" goes 1, 0, 1 and
    // is no word, while "Go" reaches 2.
    int run = 0;
    for (size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // The shift leaves just the payload bits of the lead byte. For "é", bytes C3 A9, the
        // length is 2 and the mask 0x1F, which gives 3; the loop below then makes (3 << 6) | 0x29
        // = 0xE9.
        char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
        // The second condition stops a sequence cut short at the end of the string from reading
        // past it.
        for (int k = 1; k < length && i + k < utf8.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += length;
        run = IsLetter(cp) ? run + 1 : 0;
        if (run >= 2) return true;
    }
    return false;
}

// The game's scene as it loads on an English device with fresh saved data and a frozen clock; links
// are recorded instead of opened.
class MenuScreensSceneTest : public ::testing::Test {
protected:
    // The order matters: saved state is cleared first, and the language and the link recorder are
    // in place before the game starts, so nothing in the boot can see the old ones.
    void SetUp() override {
        SceneTests::SceneTestState::Fresh();
        Engine::Application::SetSystemLanguage(Engine::SystemLanguage::English);
        Engine::Application::SetUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        GameBoot::Start(world);
        Frames(90);  // the fader uncovers the main menu
        game = GameManager::instance();
        ASSERT_NE(game, nullptr);
        canvas = Engine::GameObject::Find("Canvas")->transform();
        mainMenu = dynamic_cast<StartGameMenu*>(game->mainMenu.get());
        ASSERT_NE(mainMenu, nullptr);
    }
    void TearDown() override { SceneTests::SceneTestState::Restore(); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(kFrame);
    }
    // Gives null both for a path that leads nowhere and for an object without a button, so Press
    // can report the path.
    Engine::Button* ButtonAt(const char* path) {
        Engine::Transform* t = canvas->Find(path);
        return t ? t->gameObject()->GetComponent<Engine::Button>() : nullptr;
    }
    // Calls the button directly, with no pointer or raycast, so it does not tell whether something
    // on screen covers the button. The ASSERTs leave only this helper; the calling test goes on
    // after a failure.
    void Press(const char* path) {
        Engine::Button* button = ButtonAt(path);
        ASSERT_NE(button, nullptr) << path;
        ASSERT_TRUE(button->IsInteractable()) << path;
        button->Press();
    }
    // An empty reference counts as not shown. Only the active state is looked at, so a screen
    // still fading in already counts as shown.
    bool Shown(const Engine::Ref<MenuScreen>& screen) const { return screen && screen->gameObject()->activeInHierarchy(); }
    template <typename T>
    std::vector<T*> All() const {
        // True includes inactive objects, which brings in the labels of screens that have not been
        // opened.
        return canvas->gameObject()->GetComponentsInChildren<T>(true);
    }

    // Keeps the language variable unset during the test, so a value in the developer's environment
    // cannot take the place of the English set in SetUp.
    EngineTests::ScopedEnv noFlag{LocalizationMaster::LANGUAGE_ENV, std::nullopt};
    Engine::World world;
    std::vector<std::string> opened;
    GameManager* game = nullptr;
    Engine::Transform* canvas = nullptr;
    StartGameMenu* mainMenu = nullptr;
};

// Two passes: the first looks at the keys of all labels, hidden ones included, and the second
// switches languages and compares the text of those that have been filled in.
TEST_F(MenuScreensSceneTest, EveryLabelIsLocalizedWithAKeyOfEveryTable) {
    const std::map<std::string, Table> tables{{"ar", ShippedTable("ar")}, {"en", ShippedTable("en")},
                                              {"fr", ShippedTable("fr")}};
    // The upgrades write their levels from a table of their own (checked with the upgrades).
    std::vector<const Engine::Text*> upgradeLevels;
    for (const UpgradeButton* upgrade : All<UpgradeButton>()) upgradeLevels.push_back(upgrade->levelText.get());
    for (const Engine::Text* text : All<Engine::Text>()) {
        SCOPED_TRACE(PathOf(text->gameObject()));
        const auto* localized = text->GetComponent<LocalizedText>();
        if (std::ranges::find(upgradeLevels, text) != upgradeLevels.end()) continue;
        if (!localized || localized->localizedKey.empty()) {
            EXPECT_FALSE(HoldsAWord(text->text)) << "a label without a key: \"" << text->text << "\"";
            continue;
        }
        for (const auto& [code, table] : tables) EXPECT_TRUE(table.contains(localized->localizedKey)) << code;
    }

    // Every label on show reads its table's text, in each language.
    for (const char* code : {"fr", "ar", "en"}) {
        SCOPED_TRACE(code);
        LocalizationMaster::Instance()->ChangeLanguage(code);
        int checked = 0;
        for (const LocalizedText* label : All<LocalizedText>()) {
            if (!label->textObject || label->localizedKey.empty()) continue;  // not shown yet
            SCOPED_TRACE(PathOf(label->gameObject()));
            const auto text = tables.at(code).find(label->localizedKey);
            if (text != tables.at(code).end()) {
                EXPECT_EQ(label->textObject->text, text->second);
            }
            // Counts a label even if its key is not in the table; the first pass is the one that
            // reports missing keys.
            ++checked;
        }
        // Guards against a loop that skips nearly everything and passes without having compared
        // much.
        EXPECT_GT(checked, 15);
    }
}

TEST_F(MenuScreensSceneTest, TheMainMenuStartsTheSelectedModeAndShowsTheLevel) {
    EXPECT_TRUE(Shown(game->mainMenu));
    EXPECT_EQ(mainMenu->levelTitle->text, "1");
    EXPECT_EQ(mainMenu->levelNumber->text, "1");

    Press("MainMenu/Panel/LevelMode/ModeButton");
    EXPECT_TRUE(mainMenu->endlessMode->activeSelf());
    Press("MainMenu/Panel/EndlessMode/PlayButton");
    Frames(60);
    ASSERT_EQ(GameManager::CurrentState(), GameState::Playing);
    EXPECT_FALSE(Level::IsPlayingLevelMode());

    // Written straight to the saved data, so the menu has to read the level again when it is next
    // shown to display 4 in place of 1.
    Engine::PlayerPrefs::SetInt(Level::levelKey, 4);  // as if levels had been won meanwhile
    game->OnShowMainMenu();
    Frames(90);
    ASSERT_TRUE(Shown(game->mainMenu));
    EXPECT_TRUE(mainMenu->levelMode->activeSelf()) << "the menu opens in level mode again";
    EXPECT_EQ(mainMenu->levelNumber->text, "4");
    Press("MainMenu/Panel/LevelMode/PlayButton");
    Frames(60);
    ASSERT_EQ(GameManager::CurrentState(), GameState::Playing);
    EXPECT_TRUE(Level::IsPlayingLevelMode());
}

TEST_F(MenuScreensSceneTest, TheSideButtonsReachTheirActions) {
    // The speaker shows whether sound is on: waves, or a cross where they were.
    const Engine::Image* speaker = canvas->Find("MainMenu/SoundButton/SoundIcon")->gameObject()->GetComponent<Engine::Image>();
    EXPECT_EQ(speaker->sprite, SceneSprites::Get("Speaker"));
    Press("MainMenu/SoundButton");
    EXPECT_EQ(Engine::AudioListener::volume(), 0);
    // The fallback of -1 tells a saved 0 from a volume that was never saved.
    EXPECT_EQ(Engine::PlayerPrefs::GetInt(SettingsManager::GAME_VOLUME_KEY, -1), 0);
    EXPECT_EQ(speaker->sprite, SceneSprites::Get("SpeakerOff"));
    Press("MainMenu/SoundButton");
    EXPECT_EQ(Engine::AudioListener::volume(), 1);
    EXPECT_EQ(speaker->sprite, SceneSprites::Get("Speaker"));

    Press("MainMenu/FollowUsButton");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], Engine::Settings::GetString("studioPageUrl"));
    EXPECT_FALSE(canvas->Find("MainMenu/RateUsButton")->gameObject()->activeSelf()) << "a new player is not asked";
    EXPECT_FALSE(canvas->Find("MainMenu/GameCenterButton")->gameObject()->activeSelf());

    // The first gift is due a second after the first start; the button then calls for attention.
    const auto* animator = mainMenu->GetComponent<Engine::Animator>();
    Engine::Transform* gift = canvas->Find("MainMenu/GiftButton");
    ASSERT_TRUE(animator && gift);
    // Moves the frozen clock past the moment the gift is due; the button reacts only in the frames
    // that follow.
    Engine::WallClock::Advance(2);
    float largest = 0;
    // The peak is kept over just more than a second, because the scale swings and the last frame
    // alone could catch it near 1.
    for (int i = 0; i < 61; ++i) {
        world.Step(kFrame);
        largest = std::max(largest, gift->localScale().x);
    }
    EXPECT_EQ(animator->currentState(), "GiftCalling");
    EXPECT_GT(largest, 1.05f);

    const int before = GemsManager::Gems();
    Press("MainMenu/GiftButton");
    Frames(10);
    EXPECT_GT(GemsManager::Gems(), before);
    // Another second or so lets the timer text and the animation catch up with the gift having
    // been taken.
    Frames(61);
    EXPECT_NE(gift->Find("GiftTimer")->gameObject()->GetComponent<Engine::Text>()->text, "00:00:00");
    EXPECT_EQ(animator->currentState(), "GiftIdle");
    EXPECT_EQ(gift->localScale(), (Engine::Vector3{1, 1, 1}));
}

// The privacy screen replaces the main menu instead of lying over it, so each way is checked on
// both screens, after 70 frames or about 1.2 s.
TEST_F(MenuScreensSceneTest, PrivacyScreenOpensFromTheMenuAndGoesBack) {
    Press("MainMenu/Panel/PrivacyButton");
    Frames(70);
    EXPECT_TRUE(Shown(game->PrivacyMenu));
    EXPECT_FALSE(Shown(game->mainMenu));
    Press("PrivacyMenu/Panel/BackButton");
    Frames(70);
    EXPECT_FALSE(Shown(game->PrivacyMenu));
    EXPECT_TRUE(Shown(game->mainMenu));
}

TEST_F(MenuScreensSceneTest, LeavingAPausedRunForTheMenuRestoresTime) {
    Press("MainMenu/Panel/LevelMode/PlayButton");
    Frames(60);
    ASSERT_EQ(GameManager::CurrentState(), GameState::Playing);
    game->PauseGame();
    // The world is still stepped while paused, and the pause menu has to appear although game time
    // stands at 0.
    Frames(30);
    ASSERT_EQ(Engine::Time::timeScale(), 0);
    ASSERT_TRUE(Shown(game->pauseMenu));

    Press("PauseMenu/Panel/HomeButton");
    // Checked before any frame is stepped: the cover that leads back to the menu runs on game time
    // and would never finish at a scale of 0.
    EXPECT_EQ(Engine::Time::timeScale(), 1);
    Frames(90);  // the 0.8 s cover runs on game time
    EXPECT_EQ(GameManager::CurrentState(), GameState::InMenus);
    EXPECT_TRUE(Shown(game->mainMenu));
    EXPECT_FALSE(Shown(game->pauseMenu));
}

}  // namespace
