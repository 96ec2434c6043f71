#include "scene/MenuSceneBuilder.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "ui/ReviveMenu.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace Quillfen::Vorlane {

namespace {

using Engine::Color;
using Engine::Vector2;

const Color kScreenShade{0.02f, 0.03f, 0.08f, 0.6f};
const Color kPanelColor{0.09f, 0.11f, 0.2f, 0.95f};
const Color kButtonColor{0.95f, 0.55f, 0.12f, 1};
const Color kPopupColor{0.05f, 0.06f, 0.12f, 0.85f};
const Color kLight = Color::white();
const Color kCoinColor{1.0f, 0.78f, 0.18f, 1};
const Color kGemColor{0.3f, 0.95f, 0.85f, 1};

constexpr Vector2 kPanelSize{900, 1100};
constexpr Vector2 kButtonSize{640, 150};
constexpr float kFirstButtonY = 150;
constexpr float kButtonSpacing = 190;
constexpr int kTitleSize = 96;
constexpr int kLabelSize = 60;
constexpr int kMessageSize = 56;

struct Layout {
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100, 100};
};

const Layout kFullScreen{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};

Engine::RectTransform* MakeRect(Engine::Transform* parent, const std::string& name, const Layout& layout) {
    Engine::GameObject* go = Engine::GameObject::Create(name, parent);
    auto* rt = go->AddComponent<Engine::RectTransform>();
    rt->SetAnchorMin(layout.anchorMin);
    rt->SetAnchorMax(layout.anchorMax);
    rt->SetPivot(layout.pivot);
    rt->SetSizeDelta(layout.sizeDelta);
    rt->SetAnchoredPosition(layout.anchoredPosition);
    return rt;
}

Engine::Image* AddImage(Engine::RectTransform* rect, Color color, bool raycastTarget = true) {
    auto* image = rect->gameObject()->AddComponent<Engine::Image>();
    image->color = color;
    image->raycastTarget = raycastTarget;
    return image;
}

Engine::Text* AddText(Engine::RectTransform* rect, const std::string& content, int fontSize, Engine::FontStyle style) {
    auto* text = rect->gameObject()->AddComponent<Engine::Text>();
    text->text = content;
    text->fontSize = fontSize;
    text->fontStyle = style;
    text->alignment = Engine::TextAnchor::MiddleCenter;
    text->color = kLight;
    text->raycastTarget = false;  // labels never take a click from the control under them
    return text;
}

Engine::Button* MakeButton(Engine::Transform* panel, const MenuSceneBuilder::MenuButton& button, float y) {
    Engine::RectTransform* rect = MakeRect(panel, button.name, {.anchoredPosition = {0, y}, .sizeDelta = kButtonSize});
    AddImage(rect, kButtonColor);
    AddText(MakeRect(rect->transform(), "Label", kFullScreen), button.label, kLabelSize, Engine::FontStyle::Bold);
    return rect->gameObject()->AddComponent<Engine::Button>();
}

// A full-screen screen object with its group and shade, and its centred panel with the title; returns the
// panel.
Engine::Transform* MakeScreenPanel(Engine::Transform* canvas, const std::string& name, const std::string& title) {
    Engine::RectTransform* screenRect = MakeRect(canvas, name, kFullScreen);
    AddImage(screenRect, kScreenShade);  // dims the tunnel and keeps clicks off what lies below
    screenRect->gameObject()->AddComponent<Engine::CanvasGroup>();

    Engine::RectTransform* panel = MakeRect(screenRect->transform(), "Panel", {.sizeDelta = kPanelSize});
    AddImage(panel, kPanelColor);
    AddText(MakeRect(panel->transform(), "Title",
                     {.anchorMin = {0, 1}, .anchorMax = {1, 1}, .pivot = {0.5f, 1}, .anchoredPosition = {0, -60},
                      .sizeDelta = {-80, 200}}),
            title, kTitleSize, Engine::FontStyle::Bold);
    return panel->transform();
}

// A picture the front end draws as it is: a disc (coins) or a diamond (gems) with a darker rim.
std::shared_ptr<Engine::Sprite> ShapeSprite(const std::string& name, Color color, bool diamond) {
    constexpr int kSize = 64;
    constexpr float kCentre = (kSize - 1) / 2.0f;
    constexpr float kRadius = kSize / 2.0f - 1;
    constexpr float kRim = 5;
    std::vector<uint8_t> rgba(kSize * kSize * 4, 0);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float dx = std::abs(x - kCentre);
            const float dy = std::abs(y - kCentre);
            const float reach = diamond ? dx + dy : std::sqrt(dx * dx + dy * dy);
            if (reach > kRadius) continue;
            const float shade = reach > kRadius - kRim ? 0.7f : 1.0f;
            uint8_t* px = &rgba[static_cast<size_t>((y * kSize + x) * 4)];
            px[0] = static_cast<uint8_t>(color.r * shade * 255);
            px[1] = static_cast<uint8_t>(color.g * shade * 255);
            px[2] = static_cast<uint8_t>(color.b * shade * 255);
            px[3] = 255;
        }
    return Engine::Sprite::FromPixels(name, kSize, kSize, std::move(rgba));
}

Engine::Image* AddSprite(Engine::RectTransform* rect, std::shared_ptr<Engine::Sprite> sprite) {
    Engine::Image* image = AddImage(rect, Color::white(), false);
    image->sprite = std::move(sprite);
    return image;
}

}  // namespace

Engine::Canvas* MenuSceneBuilder::BuildCanvas() {
    Engine::GameObject* go = Engine::GameObject::Create("Canvas");
    go->AddComponent<Engine::RectTransform>();
    return go->AddComponent<Engine::Canvas>();
}

MenuScreen* MenuSceneBuilder::BuildScreen(Engine::Transform* canvas, const std::string& name, const std::string& title,
                                          std::initializer_list<MenuButton> buttons) {
    Engine::Transform* panel = MakeScreenPanel(canvas, name, title);
    Engine::GameObject* first = nullptr;
    float y = kFirstButtonY;
    for (const MenuButton& entry : buttons) {
        Engine::Button* button = MakeButton(panel, entry, y);
        if (!first) first = button->gameObject();
        y -= kButtonSpacing;
    }

    auto* screen = panel->parent()->gameObject()->AddComponent<MenuScreen>();
    screen->defaultUIItem = first;
    return screen;
}

MenuScreen* MenuSceneBuilder::BuildMainMenu(Engine::Transform* canvas) {
    return BuildScreen(canvas, "MainMenu", "VORLANE",
                       {{"PlayButton", "Play"}, {"ModeButton", "Endless Mode"}, {"PrivacyButton", "Privacy"}});
}

MenuScreen* MenuSceneBuilder::BuildReviveMenu(Engine::Transform* canvas) {
    constexpr Vector2 kBarSize{700, 44};
    const Color kBarBack{0.03f, 0.04f, 0.09f, 1};
    const Color kBarFill{0.35f, 0.85f, 0.95f, 1};
    const Color kGemColor{0.3f, 0.95f, 0.85f, 1};

    Engine::RectTransform* screenRect = MakeRect(canvas, "ReviveMenu", kFullScreen);
    AddImage(screenRect, kScreenShade);
    Engine::GameObject* screenObject = screenRect->gameObject();
    screenObject->AddComponent<Engine::CanvasGroup>();

    Engine::RectTransform* panel = MakeRect(screenRect->transform(), "Panel", {.sizeDelta = kPanelSize});
    AddImage(panel, kPanelColor);
    Engine::Transform* p = panel->transform();
    AddText(MakeRect(p, "Title",
                     {.anchorMin = {0, 1}, .anchorMax = {1, 1}, .pivot = {0.5f, 1}, .anchoredPosition = {0, -60},
                      .sizeDelta = {-80, 200}}),
            "Continue?", kTitleSize, Engine::FontStyle::Bold);

    // The countdown: the fill shrinks towards its left end over the dark track.
    AddImage(MakeRect(p, "BarBack", {.anchoredPosition = {0, 260}, .sizeDelta = kBarSize}), kBarBack, false);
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
    icon->transform()->SetLocalEulerAngles({0, 0, 45});
    AddImage(icon, kGemColor, false);
    AddText(MakeRect(g, "Label", {.anchoredPosition = {110, 0}, .sizeDelta = {380, 120}}), "Continue", kLabelSize,
            Engine::FontStyle::Bold);
    gems->gameObject()->AddComponent<Engine::Button>();
    MakeButton(p, {"VideoContinueButton", "Watch a Video"}, 40 - kButtonSpacing);

    auto* screen = screenObject->AddComponent<ReviveMenu>();
    screen->defaultUIItem = gems->gameObject();
    return screen;
}

MenuScreen* MenuSceneBuilder::BuildPauseMenu(Engine::Transform* canvas) {
    return BuildScreen(canvas, "PauseMenu", "Paused", {{"ResumeButton", "Resume"}, {"HomeButton", "Main Menu"}});
}

MenuScreen* MenuSceneBuilder::BuildRestartMenu(Engine::Transform* canvas) {
    return BuildScreen(canvas, "RestartMenu", "Game Over",
                       {{"RestartButton", "Play Again"}, {"HomeButton", "Main Menu"}});
}

CoinsScreen* MenuSceneBuilder::BuildCoinsMenu(Engine::Transform* canvas) {
    // An overlay shown with other screens: no shade, so that only its bar and its buttons take clicks.
    Engine::RectTransform* screenRect = MakeRect(canvas, "CoinsMenu", kFullScreen);
    Engine::GameObject* screenObject = screenRect->gameObject();
    screenObject->AddComponent<Engine::CanvasGroup>();

    Engine::RectTransform* panel =
        MakeRect(screenRect->transform(), "Panel",
                 {.anchorMin = {0.5f, 1}, .anchorMax = {0.5f, 1}, .pivot = {0.5f, 1}, .anchoredPosition = {0, -40},
                  .sizeDelta = {1000, 150}});
    AddImage(panel, kPanelColor);
    Engine::Transform* p = panel->transform();
    const std::shared_ptr<Engine::Sprite> gem = ShapeSprite("Gem", kGemColor, true);
    const std::shared_ptr<Engine::Sprite> coin = ShapeSprite("Coin", kCoinColor, false);
    Engine::RectTransform* gemIcon = MakeRect(p, "GemIcon", {.anchoredPosition = {-410, 0}, .sizeDelta = {90, 90}});
    AddSprite(gemIcon, gem);
    Engine::Text* gemsText = AddText(MakeRect(p, "GemsText", {.anchoredPosition = {-250, 0}, .sizeDelta = {200, 120}}),
                                     "0", kLabelSize, Engine::FontStyle::Bold);
    Engine::RectTransform* plus = MakeRect(p, "BuyGemsButton", {.anchoredPosition = {-90, 0}, .sizeDelta = {110, 110}});
    AddImage(plus, kButtonColor);
    AddText(MakeRect(plus->transform(), "Label", kFullScreen), "+", kTitleSize, Engine::FontStyle::Bold);
    Engine::Button* buyGems = plus->gameObject()->AddComponent<Engine::Button>();
    Engine::RectTransform* coinIcon = MakeRect(p, "CoinIcon", {.anchoredPosition = {410, 0}, .sizeDelta = {90, 90}});
    AddSprite(coinIcon, coin);

    // The template rests in the middle of the screen, where the rewards are announced; its copies fly
    // over every other screen.
    Engine::RectTransform* item = MakeRect(screenRect->transform(), "CoinItem", {.sizeDelta = {84, 84}});
    AddSprite(item, coin);
    item->gameObject()->SetActive(false);

    auto* screen = screenObject->AddComponent<CoinsScreen>();
    screen->gemsTxt = gemsText;
    screen->coinItem = item->gameObject();
    screen->goldMoveDuration = 1;
    screen->targetGoldPos = coinIcon->gameObject();
    screen->targetGemPos = gemIcon->gameObject();
    screen->coinSprite = coin;
    screen->gemSprite = gem;
    const Engine::Ref<CoinsScreen> self = screen;
    buyGems->onClick.Subscribe([self] {
        if (self) self->BuyGems();
    });
    return screen;
}

MenuScreen* MenuSceneBuilder::BuildPrivacyMenu(Engine::Transform* canvas) {
    return BuildScreen(canvas, "PrivacyMenu", "Privacy",
                       {{"PrivacySettingsButton", "Privacy Settings"}, {"BackButton", "Back"}});
}

BuyCoinsMenu* MenuSceneBuilder::BuildBuyGems(Engine::Transform* canvas) {
    Engine::Transform* panel = MakeScreenPanel(canvas, "BuyGems", "Free Gems");
    AddSprite(MakeRect(panel, "GemIcon", {.anchoredPosition = {-90, 190}, .sizeDelta = {100, 100}}),
              ShapeSprite("Gem", kGemColor, true));
    Engine::Text* amount =
        AddText(MakeRect(panel, "AmountText", {.anchoredPosition = {60, 190}, .sizeDelta = {220, 120}}), "10",
                kTitleSize, Engine::FontStyle::Bold);
    Engine::Button* watch = MakeButton(panel, {"WatchButton", "Watch a Video"}, 0);
    Engine::Button* back = MakeButton(panel, {"BackButton", "Back"}, -kButtonSpacing);

    auto* screen = panel->parent()->gameObject()->AddComponent<BuyCoinsMenu>();
    screen->coinsType = CoinsType::Gems;
    screen->amountText = amount;
    screen->defaultUIItem = watch->gameObject();
    const Engine::Ref<BuyCoinsMenu> self = screen;
    watch->onClick.Subscribe([self] {
        if (self) self->BuyCoins();
    });
    back->onClick.Subscribe([self] {
        if (self) self->Back();
    });
    return screen;
}

WinMenu* MenuSceneBuilder::BuildWinMenu(Engine::Transform* canvas) {
    constexpr int kCells = 5;
    constexpr float kRowScale = 2.2f;  // the cells keep the doubler's own spacing and grow on the screen
    const Color kCellColor{0.3f, 0.36f, 0.55f, 1};
    const Color kCursorColors[kCells] = {{0.35f, 0.9f, 0.4f, 1}, {1, 0.85f, 0.2f, 1}, {1, 0.35f, 0.25f, 1},
                                         {1, 0.85f, 0.2f, 1}, {0.35f, 0.9f, 0.4f, 1}};

    Engine::Transform* panel = MakeScreenPanel(canvas, "WinMenu", "Level Complete");
    Engine::GameObject* screenObject = panel->parent()->gameObject();
    screenObject->SetActive(false);  // created once configured: its creation collects the cells' parts
    Engine::Text* reward =
        AddText(MakeRect(panel, "RewardText", {.anchoredPosition = {0, 200}, .sizeDelta = {700, 120}}), "+0",
                kTitleSize, Engine::FontStyle::Bold);
    reward->color = kCoinColor;

    Engine::RectTransform* row = MakeRect(panel, "Dupler", {.anchoredPosition = {0, 50}, .sizeDelta = {300, 64}});
    row->transform()->SetLocalScale({kRowScale, kRowScale, 1});
    Engine::RectTransform* cursor = MakeRect(row->transform(), "Cursor", {.sizeDelta = {58, 58}});
    AddImage(cursor, kCursorColors[0], false);  // behind the cells: it frames the one it heads for

    auto* screen = screenObject->AddComponent<WinMenu>();
    screen->cellXSize = 56;
    for (int i = 0; i < kCells; ++i) {
        Engine::RectTransform* cell = MakeRect(row->transform(), fmt::format("Cell{}", i),
                                               {.anchoredPosition = {(i - kCells / 2) * screen->cellXSize, 0},
                                                .sizeDelta = {48, 48}});
        screen->duplerButtons.emplace_back(AddImage(cell, kCellColor, false));
        Engine::Text* label = AddText(MakeRect(cell->transform(), "Text", kFullScreen),
                                      fmt::format("x{}", WinMenu::Multiplier(i, kCells)), 22, Engine::FontStyle::Bold);
        label->color = Color::black();
        AddImage(MakeRect(cell->transform(), "Outline",
                          {.anchorMin = {0, 0}, .anchorMax = {1, 0}, .pivot = {0.5f, 0}, .sizeDelta = {-8, 5}}),
                 kLight, false)
            ->SetEnabled(false);
        screen->duplerColors.push_back(kCursorColors[i]);
    }

    Engine::Button* video = MakeButton(panel, {"DuplerButton", "2x"}, -110);
    Engine::Text* videoLabel = video->gameObject()->GetComponentInChildren<Engine::Text>(true);
    videoLabel->fontSize = 52;
    Engine::Button* next = MakeButton(panel, {"ContinueButton", "Continue"}, -280);
    Engine::Button* home = MakeButton(panel, {"HomeButton", "Main Menu"}, -450);

    screen->duplerCursor = cursor;
    screen->duplerAdBtnTxt = videoLabel;
    screen->rewardBaseTxt = reward;
    screen->cursorSpeed = 150;
    screen->menuBtns = {next->gameObject(), home->gameObject()};
    screen->duplerObjects = {row->gameObject(), video->gameObject()};
    screen->defaultUIItem = video->gameObject();
    const Engine::Ref<WinMenu> self = screen;
    video->onClick.Subscribe([self] {
        if (self) self->WatchAdCoinsDupler();
    });
    next->onClick.Subscribe([self] {
        if (self) self->OnStartLevelPressed();
    });
    home->onClick.Subscribe([self] {
        if (self) self->OnShowMainMenu();
    });
    screenObject->SetActive(true);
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
    group->alpha = 0;
    group->blocksRaycasts = false;  // a message never stops a tap on the game
    group->interactable = false;
    AddText(MakeRect(rect->transform(), "Message", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {-40, 0}}),
            "", kMessageSize, Engine::FontStyle::Bold);
    return rect->gameObject()->AddComponent<InfoPopup>();
}

Engine::CanvasGroup* MenuSceneBuilder::BuildScreenFade(Engine::Transform* canvas) {
    Engine::RectTransform* rect = MakeRect(canvas, "ScreenFade", kFullScreen);
    AddImage(rect, Color::black());
    return rect->gameObject()->AddComponent<Engine::CanvasGroup>();
}

MenuSystem* MenuSceneBuilder::BuildMenuSystem() {
    return Engine::GameObject::Create("MenuSystem")->AddComponent<MenuSystem>();
}

MenuSystem* MenuSceneBuilder::BuildMenus(Engine::Transform* canvas) {
    MenuScreen* mainMenu = BuildMainMenu(canvas);
    BuildReviveMenu(canvas);
    BuildPauseMenu(canvas);
    BuildRestartMenu(canvas);
    BuildPrivacyMenu(canvas);
    MenuScreen* buyGems = BuildBuyGems(canvas);
    MenuScreen* win = BuildWinMenu(canvas);
    // Last of the screens, so that the counter and the shower draw over them. It comes and goes with the
    // screens that show gems or pay with a shower.
    CoinsScreen* coins = BuildCoinsMenu(canvas);
    for (MenuScreen* host : {mainMenu, buyGems, win}) host->children.emplace_back(coins);
    return BuildMenuSystem();
}

}  // namespace Quillfen::Vorlane
