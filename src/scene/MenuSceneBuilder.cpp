/*
 * Creates the menu canvas and the scene's menu system, builds several screens directly and calls
 * other builders for the rest. A screen built here gets its panel from MakeScreenPanel: pictures,
 * texts and buttons go on the panel, while the menu component goes on the panel's parent and takes
 * a button as its defaultUIItem. Revive, pause and privacy hand their buttons back unbound in
 * MenuParts for MenuBindings to connect; the gems screen connects its own. BuildMenus gathers the
 * screens in drawing order and ties the shared coins screen to its hosts, while the canvas, popup
 * and fade come from separate calls.
 */
#include "scene/MenuSceneBuilder.h"

#include "platform/core/GameObject.h"
#include "platform/io/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scene/CoinsMenuBuilder.h"
#include "scene/MainMenuBuilder.h"
#include "scene/RestartMenuBuilder.h"
#include "scene/SceneSprites.h"
#include "scene/WinMenuBuilder.h"
#include "ui/CoinsScreen.h"
#include "ui/RestartMenu.h"
#include "ui/ReviveMenu.h"
#include "ui/RewardedVideoButton.h"
#include "ui/StartGameMenu.h"
#include "ui/WinMenu.h"

namespace Quillfen::Vorlane {

namespace {

using Engine::Color;
using Engine::Vector2;

// At 85% opacity a little of the game still shows through behind the message.
const Color kPopupColor{0.05f, 0.06f, 0.12f, 0.85f};

}  // namespace

Engine::Canvas* MenuSceneBuilder::BuildCanvas() {
    Engine::GameObject* go = Engine::GameObject::Create("Canvas");
    go->AddComponent<Engine::RectTransform>();
    return go->AddComponent<Engine::Canvas>();
}

MenuParts::Revive MenuSceneBuilder::BuildReviveMenu(Engine::Transform* canvas) {
    constexpr Vector2 kBarSize{700, 44};

    Engine::Transform* p = MakeScreenPanel(canvas, "ReviveMenu", "revive_title");
    Engine::GameObject* screenObject = p->parent()->gameObject();

    // The countdown: the fill shrinks towards its left end over the dark track.
    AddImage(MakeRect(p, "BarBack", {.anchoredPosition = {0, 260}, .sizeDelta = kBarSize}), kBarBack, false);
    // With its pivot on the left edge at x = -700 / 2 = -350, the full fill spans -350 to 350,
    // exactly the track centred at 0. A centred pivot would make it shrink from both ends.
    AddImage(MakeRect(p, "BarFill",
                      {.pivot = {0, 0.5f}, .anchoredPosition = {-kBarSize.x / 2, 260}, .sizeDelta = kBarSize}),
             kBarFill, false);

    // The price comes first, so that it is the text a reader of the button finds first.
    Engine::RectTransform* gems =
        MakeRect(p, "GemsContinueButton", {.anchoredPosition = {0, 40}, .sizeDelta = kButtonSize});
    AddImage(gems, kButtonColor);
    Engine::Transform* g = gems->transform();
    AddText(MakeRect(g, "GemsText", {.anchoredPosition = {-200, 0}, .sizeDelta = {160, 120}}), "5", kLabelSize,
            Engine::FontStyle::Bold);
    Engine::RectTransform* icon = MakeRect(g, "GemIcon", {.anchoredPosition = {-100, 0}, .sizeDelta = {44, 44}});
    // Turned by 45 degrees, the 44-unit square becomes a diamond about 62 units across, reaching
    // from about -131 to -69 between the price and the label.
    icon->transform()->SetLocalEulerAngles({0, 0, 45});
    AddImage(icon, kGemColor, false);
    AddLabel(MakeRect(g, "Label", {.anchoredPosition = {110, 0}, .sizeDelta = {380, 120}}), "continue", kLabelSize,
             Engine::FontStyle::Bold);
    MenuParts::Revive revive;
    revive.gems = gems->gameObject()->AddComponent<Engine::Button>();
    // One spacing below the gems button, whose centre is at y = 40, so the two values of 40 have
    // to change together.
    revive.video = MakeButton(p, {"VideoContinueButton", "watch_video"}, 40 - kButtonSpacing);
    RewardedVideoButton::AddTo(revive.video);

    revive.screen = screenObject->AddComponent<ReviveMenu>();
    revive.screen->defaultUIItem = gems->gameObject();
    return revive;
}

// Pausing needs no screen class of its own, so a plain MenuScreen serves, and resume and home get
// their actions from MenuBindings.
MenuParts::Pause MenuSceneBuilder::BuildPauseMenu(Engine::Transform* canvas) {
    Engine::Transform* panel = MakeScreenPanel(canvas, "PauseMenu", "pause_title");
    MenuParts::Pause pause;
    pause.resume = MakeButton(panel, {"ResumeButton", "pause_resume"}, kFirstButtonY);
    pause.home = MakeButton(panel, {"HomeButton", "main_menu"}, kFirstButtonY - kButtonSpacing);
    pause.screen = panel->parent()->gameObject()->AddComponent<MenuScreen>();
    pause.screen->defaultUIItem = pause.resume->gameObject();
    return pause;
}

MenuParts::Privacy MenuSceneBuilder::BuildPrivacyMenu(Engine::Transform* canvas) {
    Engine::Transform* panel = MakeScreenPanel(canvas, "PrivacyMenu", "privacy_title");
    // Between the title and the buttons, with room for five lines.
    AddLabel(MakeRect(panel, "Message", {.anchoredPosition = {0, 75}, .sizeDelta = {760, 410}}), "privacy_text",
             kBodySize, Engine::FontStyle::Normal);
    MenuParts::Privacy privacy;
    // The message box reaches down to 75 - 410 / 2 = -130, which puts this button's centre 100
    // below it. A taller message means moving both buttons.
    privacy.settings = MakeButton(panel, {"PrivacySettingsButton", "privacy_settings"}, {0, -230});
    privacy.back = MakeButton(panel, {"BackButton", "back"}, {0, -230 - kButtonSpacing});
    privacy.screen = panel->parent()->gameObject()->AddComponent<PrivacyMenu>();
    privacy.screen->defaultUIItem = privacy.settings->gameObject();
    return privacy;
}

BuyCoinsMenu* MenuSceneBuilder::BuildBuyGems(Engine::Transform* canvas) {
    Engine::Transform* panel = MakeScreenPanel(canvas, "BuyGems", "free_gems_title");
    AddSprite(MakeRect(panel, "GemIcon", {.anchoredPosition = {-90, 190}, .sizeDelta = {100, 100}}),
              SceneSprites::Get("Gem"));
    Engine::Text* amount =
        AddText(MakeRect(panel, "AmountText", {.anchoredPosition = {60, 190}, .sizeDelta = {220, 120}}), "10",
                kTitleSize, Engine::FontStyle::Bold);
    Engine::Button* watch = MakeButton(panel, {"WatchButton", "watch_video"}, {0, 0});
    RewardedVideoButton::AddTo(watch);
    Engine::Button* back = MakeButton(panel, {"BackButton", "back"}, {0, -kButtonSpacing});

    // The fields below are filled in after the component is attached, so code that runs during
    // AddComponent can't rely on them.
    auto* screen = panel->parent()->gameObject()->AddComponent<BuyCoinsMenu>();
    screen->coinsType = CoinsType::Gems;
    screen->amountText = amount;
    screen->defaultUIItem = watch->gameObject();
    // Both buttons act on this screen itself, and MenuParts has no member for it, so they are
    // connected here and not in MenuBindings.
    OnClick(watch, screen, &BuyCoinsMenu::BuyCoins);
    OnClick(back, screen, &BuyCoinsMenu::Back);
    return screen;
}

InfoPopup* MenuSceneBuilder::BuildInfoPopup(Engine::Transform* canvas) {
    // Hinged at its top edge so that it swings down into view.
    Engine::RectTransform* rect =
        MakeRect(canvas, "InfoPopup",
                 {.anchorMin = {0.5f, 1}, .anchorMax = {0.5f, 1}, .pivot = {0.5f, 1}, .anchoredPosition = {0, -260},
                  .sizeDelta = {1000, 160}});
    AddImage(rect, kPopupColor, false);
    auto* group = rect->gameObject()->AddComponent<Engine::CanvasGroup>();
    // Starts invisible; whatever shows a message has to raise the group's alpha.
    group->alpha = 0;
    group->blocksRaycasts = false;  // a message never stops a tap on the game
    group->interactable = false;
    // The anchors stretch to the popup's corners, so sizeDelta is an offset from its size: the
    // text is 1000 - 40 = 960 wide and the full 160 tall, and follows if the popup is resized.
    AddText(MakeRect(rect->transform(), "Message", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {-40, 0}}),
            "", kMessageSize, Engine::FontStyle::Bold);
    return rect->gameObject()->AddComponent<InfoPopup>();
}

// Returns the group so that the caller can drive the opacity of the black cover. No alpha is set
// here, so it starts at the component's default.
Engine::CanvasGroup* MenuSceneBuilder::BuildScreenFade(Engine::Transform* canvas) {
    Engine::RectTransform* rect = MakeRect(canvas, "ScreenFade", kFullScreen);
    AddImage(rect, Color::black());
    return rect->gameObject()->AddComponent<Engine::CanvasGroup>();
}

MenuSystem* MenuSceneBuilder::BuildMenuSystem() {
    return Engine::GameObject::Create("MenuSystem")->AddComponent<MenuSystem>();
}

MenuParts MenuSceneBuilder::BuildMenus(Engine::Transform* canvas) {
    MenuParts menus;
    menus.main = MainMenuBuilder::Build(canvas);
    menus.revive = BuildReviveMenu(canvas);
    menus.pause = BuildPauseMenu(canvas);
    menus.restart = RestartMenuBuilder::Build(canvas);
    menus.privacy = BuildPrivacyMenu(canvas);
    MenuScreen* buyGems = BuildBuyGems(canvas);
    MenuScreen* win = WinMenuBuilder::Build(canvas);
    // Last of the screens, so that the counter and the shower draw over them. It comes and goes with the
    // screens that show gems or pay with a shower.
    CoinsScreen* coins = CoinsMenuBuilder::Build(canvas);
    // One coins screen is shared by these four hosts; revive, pause and privacy don't list it. The
    // casts give the braced list a single element type, without which the loop wouldn't compile.
    // The gems and win screens have no member in MenuParts, so this is the last use of their
    // pointers here.
    for (MenuScreen* host : {static_cast<MenuScreen*>(menus.main.screen), static_cast<MenuScreen*>(menus.restart.screen),
                             buyGems, win})
        host->children.emplace_back(coins);
    menus.system = BuildMenuSystem();
    return menus;
}

}  // namespace Quillfen::Vorlane
