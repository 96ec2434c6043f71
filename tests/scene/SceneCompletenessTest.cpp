/*
 * Boots the game's scene in a world stepped by hand and checks that it is wired up: screens are of
 * the right classes, buttons have listeners, looked-up references are filled and sprites have
 * pixels. Each test begins with Load, which resets the saved state, starts the game, lets it
 * settle and fills in `game`; nothing else in the fixture is usable for a check before that. Most
 * checks then read the live objects without stepping the world again. The last test also reads the
 * game's source text and matches it to live components, with ClassName joining a file's name to a
 * run-time type.
 */
#include "scene/GameBoot.h"

#include "flow/GameManager.h"
#include "platform/core/World.h"
#include "platform/io/LogCapture.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/physics/LayerMask.h"
#include "platform/random/Random.h"
#include "platform/render/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRaycaster.h"
#include "player/PlayerControl.h"
#include "progression/ProgressManager.h"
#include "progression/RewardScreen.h"
#include "progression/UpgradeButton.h"
#include "ui/BuyCoinsMenu.h"
#include "ui/CoinsScreen.h"
#include "ui/HUD.h"
#include "ui/InfoPopup.h"
#include "ui/MenuSystem.h"
#include "ui/PrivacyMenu.h"
#include "ui/RestartMenu.h"
#include "ui/ReviveMenu.h"
#include "ui/SettingsManager.h"
#include "ui/StartGameMenu.h"
#include "ui/WinMenu.h"
#include "support/ScenePaths.h"
#include "SceneTestState.h"

#include <cxxabi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <typeindex>
#include <vector>

using namespace Quillfen::Vorlane;

namespace {

constexpr float kFrame = 1.0f / 60;

// The class name of a component without its namespaces, as its source file is named.
std::string ClassName(const Engine::Component& component) {
    // typeid on a reference to a polymorphic object gives its run-time class, not Component. The
    // demangler allocates its result with malloc, so the pointer has to release it with std::free.
    // When demangling fails the status is not 0 and the raw name is used instead.
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> full(abi::__cxa_demangle(typeid(component).name(), nullptr, nullptr, &status),
                                                std::free);
    const std::string name = status == 0 ? full.get() : typeid(component).name();
    // Cuts after the last "::", so "Quillfen::Vorlane::HUD" becomes "HUD"; a name with no
    // namespace comes back whole.
    const size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

// The names each game source schedules, cancels or asks after by name, by the file's class.
std::map<std::string, std::set<std::string>> NamesCalledInTheSources() {
    // Only a quoted literal as the first argument is picked up, such as Tick in
    // CancelInvoke("Tick"); a name passed through a constant or variable is not seen. The \s* also
    // lets the literal start on the next line. The raw string needs its own delimiter because the
    // pattern itself contains a parenthesis followed by a quote, which would end a plain one.
    const std::regex call(R"re((?:\b|\.|->)(?:Invoke|InvokeRepeating|CancelInvoke|IsInvoking)\(\s*"([^"]*)")re");
    std::map<std::string, std::set<std::string>> names;
    // The sources are expected beside the assets directory. The macro must not end in a slash:
    // parent_path would then strip only the slash and the search would go inside the assets. A
    // missing directory makes the iterator below throw.
    const std::filesystem::path src = std::filesystem::path(VORLANE_ASSETS_DIR).parent_path() / "src";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(src)) {
        const std::filesystem::path& file = entry.path();
        if (file.extension() != ".cpp" && file.extension() != ".h") continue;
        // The engine's own machinery, not the game's calls.
        if (file.lexically_relative(src).begin()->string() == "platform") continue;
        std::ifstream in(file);
        const std::string text(std::istreambuf_iterator<char>(in), {});
        // Keyed by the file name without its extension, so GameManager.h and GameManager.cpp add
        // to one set and repeated names collapse. A file with no such call gets no entry at all,
        // because the map is touched only on a match.
        for (auto it = std::sregex_iterator(text.begin(), text.end(), call); it != std::sregex_iterator(); ++it)
            names[file.stem().string()].insert((*it)[1].str());
    }
    return names;
}

// The game's scene loaded as the game loads it, with fresh saved data.
class SceneCompletenessTest : public ::testing::Test {
protected:
    // Runs while `world` still exists, since the fixture's members are destroyed only after
    // TearDown, and it runs after a failed test too.
    void TearDown() override { SceneTests::SceneTestState::Restore(); }

    // The saved state is reset before the boot, so that nothing the game reads while starting
    // comes from an earlier test.
    void Load(bool mobile) {
        SceneTests::SceneTestState::Fresh();
        GameBoot::Start(world, {.mobile = mobile});
        // 120 steps of 1/60 s make 2 s of game time.
        for (int i = 0; i < 120; ++i) world.Step(kFrame);  // the menus uncovered
        game = GameManager::instance();
        ASSERT_NE(game, nullptr);
    }

    // Joins each message above or below Info level, one to a line. An empty result means a quiet
    // run, and comparing it with "" prints the messages themselves when the check fails.
    std::string Complaints() const {
        std::string out;
        for (const Engine::LogLine& line : log.Lines())
            if (line.level != Engine::LogLevel::Info) out += line.message + "\n";
        return out;
    }

    // Declared before `world`, so it is built first and destroyed last and is there for the
    // world's whole life.
    Engine::LogCapture log;
    Engine::World world;
    // Not owned; null until Load has started the game.
    GameManager* game = nullptr;
};

}  // namespace

// The match is on the exact run-time class, so a derived class fails as well. That matters for
// PauseMenu, which must be a plain MenuScreen: a cast to MenuScreen would accept any of these
// screens.
TEST_F(SceneCompletenessTest, EveryScreenIsOfTheClassItsNameStandsFor) {
    Load(false);
    const std::map<std::string, std::type_index> classes{
        {"MainMenu", typeid(StartGameMenu)},   {"RestartMenu", typeid(RestartMenu)}, {"ReviveMenu", typeid(ReviveMenu)},
        {"PauseMenu", typeid(MenuScreen)},     {"CoinsMenu", typeid(CoinsScreen)},   {"PrivacyMenu", typeid(PrivacyMenu)},
        {"BuyGems", typeid(BuyCoinsMenu)},     {"WinMenu", typeid(WinMenu)},
    };
    ASSERT_TRUE(game->menuSystem);
    const auto& screens = game->menuSystem->screens;
    for (const auto& [name, type] : classes) {
        SCOPED_TRACE(name);
        const auto it = screens.find(name);
        ASSERT_TRUE(it != screens.end() && it->second) << "not registered";
        EXPECT_EQ(std::type_index(typeid(*it->second)), type) << "a " << ClassName(*it->second);
    }
    // The other direction: a registered screen that is not in the table fails too, so a new screen
    // has to be added above with its class.
    for (const auto& [name, screen] : screens) EXPECT_TRUE(classes.contains(name)) << "a screen of no known kind: " << name;
}

// A button nobody listens to is a control that does nothing when the player presses it. Screens that
// bind their own buttons when they first open are opened once.
TEST_F(SceneCompletenessTest, EveryButtonIsBoundToAnAction) {
    Load(false);
    Engine::Transform* canvas = Engine::GameObject::Find("Canvas")->transform();
    // Opens the canvas's direct children all at once. No frame is stepped before the listeners are
    // counted, so a screen has to bind its buttons during the activation itself.
    for (int i = 0; i < canvas->childCount(); ++i) canvas->GetChild(i)->gameObject()->SetActive(true);
    const auto buttons = Engine::FindObjectsOfType<Engine::Button>(true);
    // Keeps the loop from passing because the search found few or no buttons; 21 is the least that
    // will do.
    EXPECT_GT(buttons.size(), 20u);
    for (const Engine::Button* button : buttons)
        EXPECT_GT(button->onClick.Count(), 0u) << PathOf(button->gameObject()) << " does nothing when pressed";
}

// What the components look up or are given when the scene is made is there: the scene loads and
// idles without a warning, and no looked-up field is empty.
TEST_F(SceneCompletenessTest, WhatTheComponentsLookUpIsThere) {
    Load(false);
    // Taken straight after Load, so it covers the boot and the 2 s of idling, before the checks
    // below touch anything.
    EXPECT_EQ(Complaints(), "");

    EXPECT_TRUE(game->player && game->levelManager && game->menuSystem && game->screenFade && game->infoPopup);
    for (const auto* screen : {&game->mainMenu, &game->reviveMenu, &game->pauseMenu, &game->restartMenu, &game->coinsMenu,
                               &game->PrivacyMenu, &game->buyGemsMenu, &game->winMenu})
        EXPECT_TRUE(*screen);
    EXPECT_TRUE(game->coinsScreenObject);
    EXPECT_TRUE(game->menuSystem->HUD());

    for (const MenuScreen* screen : Engine::FindObjectsOfType<MenuScreen>(true)) {
        SCOPED_TRACE(screen->gameObject()->name);
        EXPECT_NE(screen->CanvasGroup(), nullptr);
        EXPECT_NE(screen->transform()->Find("Panel"), nullptr);
    }

    const HUD* hud = Engine::FindObjectOfType<HUD>(true);
    ASSERT_NE(hud, nullptr);
    EXPECT_TRUE(hud->canvasGroup && hud->distanceText && hud->speedText && hud->distancePanel && hud->speedPanel &&
                hud->leftArrow && hud->rightArrow);

    // The field is held as a MenuScreen, so the cast gives null if another class sits there; the
    // assertion then ends the test before the pointer is used. The other screens below are handled
    // the same way.
    const auto* revive = dynamic_cast<const ReviveMenu*>(game->reviveMenu.get());
    ASSERT_NE(revive, nullptr);
    EXPECT_TRUE(revive->barFillImage);
    EXPECT_GT(revive->barWidth, 0);

    const auto* win = dynamic_cast<const WinMenu*>(game->winMenu.get());
    ASSERT_NE(win, nullptr);
    EXPECT_TRUE(win->cursorFrame && win->duplerCursor && win->duplerAdBtnTxt && win->rewardBaseTxt);
    // The buttons, texts and outlines are parallel lists, with index i meaning the same choice in
    // each. Emptiness is ruled out first, because three empty lists would agree in size and leave
    // the loop nothing to check.
    ASSERT_FALSE(win->duplerButtons.empty());
    EXPECT_EQ(win->duplerTxts.size(), win->duplerButtons.size());
    EXPECT_EQ(win->duplerOutlines.size(), win->duplerButtons.size());
    for (size_t i = 0; i < win->duplerTxts.size(); ++i) EXPECT_TRUE(win->duplerTxts[i] && win->duplerOutlines[i]) << i;

    const auto* menu = dynamic_cast<const StartGameMenu*>(game->mainMenu.get());
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->endlessMode && menu->levelMode && menu->levelTitle && menu->levelNumber);
    // Looked up through the menu's own object, so the settings and the animator have to sit beside
    // StartGameMenu.
    const SettingsManager* settings = menu->GetComponent<SettingsManager>();
    ASSERT_NE(settings, nullptr);
    EXPECT_NE(menu->GetComponent<Engine::Animator>(), nullptr);
    EXPECT_TRUE(settings->RateUsButton && settings->MoreAppsButton && settings->GameCenterButton && settings->GiftTimerText &&
                settings->LevelText);
    EXPECT_FALSE(settings->soundsImages.empty() || settings->GemsTexts.empty() || settings->GiftObjects.empty());

    const CoinsScreen* coins = game->coinsScreenObject.get();
    EXPECT_TRUE(coins->gemsTxt && coins->coinItem && coins->targetGoldPos && coins->targetGemPos && coins->coinSprite &&
                coins->gemSprite);
    const auto* buyGems = dynamic_cast<const BuyCoinsMenu*>(game->buyGemsMenu.get());
    ASSERT_NE(buyGems, nullptr);
    EXPECT_TRUE(buyGems->amountText);

    // The game-over screen's nine parts, and its video continue in the watch-to-continue mode.
    const auto* restart = dynamic_cast<const RestartMenu*>(game->restartMenu.get());
    ASSERT_NE(restart, nullptr) << "the game-over screen is a plain screen";
    EXPECT_TRUE(restart->normalScreen && restart->newRecordScreen && restart->distanceText && restart->oldRecordText &&
                restart->newRecordText && restart->percentageText && restart->levelText && restart->barFillImage);
    EXPECT_GT(restart->barWidth, 0);
    const Engine::Transform* video = restart->transform()->Find("VideoContinueButton");
    ASSERT_NE(video, nullptr);
    // Asks for the button's own flag, which can be set while the screen around it is closed;
    // activeInHierarchy would depend on that screen being open.
    EXPECT_TRUE(video->gameObject()->activeSelf());
}

// Images with no sprite are passed over and not counted, and the minimum of six counted pictures
// keeps an empty search from passing.
TEST_F(SceneCompletenessTest, EveryPictureHasPixels) {
    Load(false);
    int pictures = 0;
    for (const Engine::Image* image : Engine::FindObjectsOfType<Engine::Image>(true)) {
        if (!image->sprite) continue;
        ++pictures;
        EXPECT_TRUE(image->sprite->hasPixels()) << PathOf(image->gameObject()) << ": " << image->sprite->name();
    }
    EXPECT_GT(pictures, 5);
    const CoinsScreen* coins = game->coinsScreenObject.get();
    ASSERT_NE(coins, nullptr);
    // These sprites are held in fields, as are the badges below, so the search through the images
    // cannot be relied on to reach them.
    for (const auto* sprite : {&coins->coinSprite, &coins->gemSprite}) EXPECT_TRUE(*sprite && (*sprite)->hasPixels());
    const auto* progress = Engine::FindObjectOfType<ProgressManager>();
    ASSERT_NE(progress, nullptr);
    for (const auto& badge : progress->textures) EXPECT_TRUE(badge && badge->hasPixels());
}

// Nothing is opened here, so the upgrade buttons must already have their listeners once the scene
// has settled. The offered types are gathered in a set: a missing or additional type fails, while
// two buttons of one type count once.
TEST_F(SceneCompletenessTest, TheMainMenuOffersBothUpgrades) {
    Load(false);
    std::set<UpgradeType> offered;
    for (const UpgradeButton* upgrade : game->mainMenu->gameObject()->GetComponentsInChildren<UpgradeButton>(true)) {
        SCOPED_TRACE(PathOf(upgrade->gameObject()));
        offered.insert(upgrade->type);
        ASSERT_TRUE(upgrade->button);
        EXPECT_GT(upgrade->button->onClick.Count(), 0u);
        EXPECT_TRUE(upgrade->coinsText && upgrade->levelText && upgrade->coverImage && upgrade->watchVideo);
    }
    EXPECT_EQ(offered, (std::set<UpgradeType>{UpgradeType::Coins, UpgradeType::Steerig}));
}

// On a phone the player chooses between touch and tilt steering with a button of the main menu.
TEST_F(SceneCompletenessTest, OnAPhoneTheMainMenuHasTheControlToggle) {
    Load(true);
    const PlayerControl* player = game->player.get();
    ASSERT_NE(player, nullptr);
    ASSERT_FALSE(player->switchControlsButonImages.empty()) << "no control toggle";
    EXPECT_TRUE(player->touchSprite && player->touchSprite->hasPixels());
    EXPECT_TRUE(player->accelerometerSprite && player->accelerometerSprite->hasPixels());
    const Engine::Image* image = player->switchControlsButonImages.front().get();
    ASSERT_NE(image, nullptr);
    const Engine::Button* toggle = image->gameObject()->GetComponentInParent<Engine::Button>();
    ASSERT_NE(toggle, nullptr);
    EXPECT_TRUE(toggle->transform()->IsChildOf(game->mainMenu->transform()));

    const MobileInputMode before = player->inputMode;
    // The click goes to the toggle's centre on the canvas, as a player's would. No frame follows
    // it, so both the mode and the picture must change within the click: if the mode was Touch, it
    // must now differ and the image must show accelerometerSprite.
    ASSERT_TRUE(Engine::UiRaycaster::Click(toggle->GetComponent<Engine::RectTransform>()->GetCanvasRect().center()));
    EXPECT_NE(player->inputMode, before);
    EXPECT_EQ(image->sprite, player->inputMode == MobileInputMode::Touch ? player->touchSprite : player->accelerometerSprite);
}

// A delayed call by a name its component never registered fails only when it is due; every name the
// game's sources call by is registered by the component of that source's class.
TEST_F(SceneCompletenessTest, EveryNameTheGameCallsLaterIsRegisteredByItsComponent) {
    Load(false);
    const auto called = NamesCalledInTheSources();
    // With no sources read the map would be empty and the loop below would pass without checking a
    // name.
    ASSERT_TRUE(called.contains("GameManager")) << "the sources were not read";

    std::map<std::string, const Engine::Component*> components;
    // emplace keeps the first component found of each class, so one instance answers for its class
    // and later ones are ignored.
    for (const Engine::Component* c : Engine::FindObjectsOfType<Engine::Component>(true)) components.emplace(ClassName(*c), c);
    // Made outside the scene load: no code of the game places the reward pop-up.
    Engine::GameObject::Create("RewardScreen")->AddComponent<RewardScreen>();
    // Has to follow the creation above, or the search would have no such object to find.
    components.emplace("RewardScreen", Engine::FindObjectOfType<RewardScreen>());

    for (const auto& [owner, names] : called) {
        SCOPED_TRACE(owner);
        // The owner is a file name, so a source that calls by name must be named after its
        // component class, or it finds no match here and the test stops.
        const auto it = components.find(owner);
        ASSERT_TRUE(it != components.end()) << "no component of this class in the scene to check its names against";
        // Any result from 0 up counts as registered, so 0 is a valid find and only a negative one
        // fails.
        for (const std::string& name : names) EXPECT_GE(it->second->FindOperation(name), 0) << "\"" << name << "\"";
    }
}
