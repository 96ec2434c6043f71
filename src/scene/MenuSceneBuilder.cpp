#include "scene/MenuSceneBuilder.h"

#include "ads/CrossPormotionAd.h"
#include "flow/GameManager.h"
#include "localization/LocalizationPosition.h"
#include "localization/LocalizedText.h"
#include "platform/core/GameObject.h"
#include "platform/render/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "progression/GiftsManager.h"
#include "scene/GiftAttentionClip.h"
#include "ui/CoinsCounter.h"
#include "ui/ReviveMenu.h"
#include "ui/SettingsManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>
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
// Screen titles: one line across the panel in each language.
constexpr int kScreenTitleSize = 84;
constexpr float kTitleMargin = 20;
constexpr int kLabelSize = 60;
constexpr int kMessageSize = 56;
constexpr int kBodySize = 50;

// The main menu: a shorter panel, with the player's card and the gift above it and the side buttons below.
const Color kGiftColor{0.85f, 0.2f, 0.45f, 1};
const Color kBadgeColor{1.0f, 0.92f, 0.7f, 1};
constexpr Vector2 kMainPanelSize{900, 1000};
constexpr int kCaptionSize = 56;
constexpr int kLevelSize = 120;
constexpr int kSideLabelSize = 48;
constexpr int kSideRowLabelSize = 40;
constexpr float kLabelInset = 12;
constexpr int kCardLabelSize = 40;
constexpr float kStartButtonY = -100;
constexpr float kModeButtonY = -270;
constexpr Vector2 kModeButtonSize{640, 130};
constexpr float kPrivacyButtonY = -415;
constexpr Vector2 kPrivacyButtonSize{480, 100};
constexpr Vector2 kCardSize{500, 200};
constexpr Vector2 kGiftSize{420, 200};
constexpr float kSideRowY = -710;
constexpr Vector2 kSideButtonSize{330, 130};
constexpr float kSideButtonStep = 350;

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

// A label: its text comes from the language tables by key, in the player's language.
Engine::Text* AddLabel(Engine::RectTransform* rect, const std::string& key, int fontSize, Engine::FontStyle style) {
    Engine::Text* text = AddText(rect, "", fontSize, style);
    rect->gameObject()->AddComponent<LocalizedText>()->localizedKey = key;
    return text;
}

// Swaps the element to the other side of its parent in right-to-left languages. Added while its object is
// inactive, so that the first placement it applies is the one set here.
void MirrorInRightToLeft(Engine::RectTransform* rect) {
    auto* place = rect->gameObject()->AddComponent<LocalizationPosition>();
    place->SetEnglishTransformation();
    place->ArabicTransformation = place->EnglishTransformation;
    place->ArabicTransformation.position.x = -place->EnglishTransformation.position.x;
}

// A button's label is a value its screen writes when the key is empty.
Engine::Button* MakeButton(Engine::Transform* parent, const MenuSceneBuilder::MenuButton& button, Vector2 at,
                           Vector2 size = kButtonSize, int fontSize = kLabelSize) {
    Engine::RectTransform* rect = MakeRect(parent, button.name, {.anchoredPosition = at, .sizeDelta = size});
    AddImage(rect, kButtonColor);
    // A little in from the button's edges, so that no label touches them.
    Engine::RectTransform* label = MakeRect(rect->transform(), "Label",
                                            {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {-2 * kLabelInset, 0}});
    if (button.labelKey.empty())
        AddText(label, "", fontSize, Engine::FontStyle::Bold);
    else
        AddLabel(label, button.labelKey, fontSize, Engine::FontStyle::Bold);
    return rect->gameObject()->AddComponent<Engine::Button>();
}

Engine::Button* MakeButton(Engine::Transform* panel, const MenuSceneBuilder::MenuButton& button, float y) {
    return MakeButton(panel, button, {0, y});
}

// A full-screen screen object with its group and shade, and its centred panel with the title; returns the
// panel.
Engine::Transform* MakeScreenPanel(Engine::Transform* canvas, const std::string& name, const std::string& titleKey,
                                   Vector2 panelSize = kPanelSize) {
    Engine::RectTransform* screenRect = MakeRect(canvas, name, kFullScreen);
    AddImage(screenRect, kScreenShade);  // dims the tunnel and keeps clicks off what lies below
    screenRect->gameObject()->AddComponent<Engine::CanvasGroup>();

    Engine::RectTransform* panel = MakeRect(screenRect->transform(), "Panel", {.sizeDelta = panelSize});
    AddImage(panel, kPanelColor);
    AddLabel(MakeRect(panel->transform(), "Title",
                      {.anchorMin = {0, 1}, .anchorMax = {1, 1}, .pivot = {0.5f, 1}, .anchoredPosition = {0, -60},
                       .sizeDelta = {-2 * kTitleMargin, 200}}),
             titleKey, kScreenTitleSize, Engine::FontStyle::Bold);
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

// White pictures drawn from a test per pixel of a 64 x 64 grid (x to the right, y down).
template <typename Inside>
std::shared_ptr<Engine::Sprite> MaskSprite(const std::string& name, Inside inside) {
    constexpr int kSize = 64;
    std::vector<uint8_t> rgba(kSize * kSize * 4, 0);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            if (inside(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f))
                std::fill_n(&rgba[static_cast<size_t>((y * kSize + x) * 4)], 4, uint8_t{255});
    return Engine::Sprite::FromPixels(name, kSize, kSize, std::move(rgba));
}

// A speaker with two sound waves; white, so that the sound switch can tint it.
std::shared_ptr<Engine::Sprite> SpeakerSprite() {
    return MaskSprite("Speaker", [](float x, float y) {
        const float dy = std::abs(y - 32);
        if (x >= 8 && x < 20 && dy < 9) return true;                        // the magnet
        if (x >= 20 && x < 34 && dy < 9 + (x - 20) * 1.1f) return true;     // the cone
        const float r = std::hypot(x - 34, y - 32);
        const bool ahead = x > 36 && dy < (x - 34) * 1.2f;
        return ahead && ((r > 12 && r < 16) || (r > 21 && r < 25));       // the waves
    });
}

// A wrapped box with a ribbon and a bow.
std::shared_ptr<Engine::Sprite> GiftSprite() {
    return MaskSprite("Gift", [](float x, float y) {
        const bool box = x >= 10 && x < 54 && y >= 24 && y < 58;
        const bool lid = x >= 6 && x < 58 && y >= 18 && y < 28;
        const bool ribbon = std::abs(x - 32) < 4 || (y >= 36 && y < 42);
        const bool bow = std::hypot(x - 24, y - 12) < 7 || std::hypot(x - 40, y - 12) < 7;
        return ((box || lid) && !ribbon) || bow;
    });
}

Engine::Image* AddSprite(Engine::RectTransform* rect, std::shared_ptr<Engine::Sprite> sprite) {
    Engine::Image* image = AddImage(rect, Color::white(), false);
    image->sprite = std::move(sprite);
    return image;
}

// The promotion of another app in the lower corner: its picture, with a badge that tells it is an advert.
// It shows nothing until the picture has arrived.
Engine::GameObject* BuildMoreAppsButton(Engine::Transform* screen) {
    const Color kPromoBadgeColor{0.9f, 0.16f, 0.22f, 1};
    Engine::RectTransform* rect =
        MakeRect(screen, "MoreAppsButton", {.anchoredPosition = {400, -865}, .sizeDelta = {170, 170}});
    AddImage(rect, Color::white())->SetEnabled(false);
    Engine::RectTransform* badge =
        MakeRect(rect->transform(), "Image", {.anchoredPosition = {55, 75}, .sizeDelta = {110, 50}});
    AddImage(badge, kPromoBadgeColor, false);
    AddLabel(MakeRect(badge->transform(), "Label", kFullScreen), "promo_badge", 30, Engine::FontStyle::Bold);
    for (Engine::RectTransform* part : {rect, badge}) MirrorInRightToLeft(part);
    auto* button = rect->gameObject()->AddComponent<Engine::Button>();
    auto* promotion = rect->gameObject()->AddComponent<CrossPormotionAd>();
    const Engine::Ref<CrossPormotionAd> ad = promotion;
    button->onClick.Subscribe([ad] {
        if (ad) ad->OnClick();
    });
    return rect->gameObject();
}

}  // namespace

Engine::Canvas* MenuSceneBuilder::BuildCanvas() {
    Engine::GameObject* go = Engine::GameObject::Create("Canvas");
    go->AddComponent<Engine::RectTransform>();
    return go->AddComponent<Engine::Canvas>();
}

MenuScreen* MenuSceneBuilder::BuildScreen(Engine::Transform* canvas, const std::string& name, const std::string& titleKey,
                                          std::initializer_list<MenuButton> buttons) {
    Engine::Transform* panel = MakeScreenPanel(canvas, name, titleKey);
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

StartGameMenu* MenuSceneBuilder::BuildMainMenu(Engine::Transform* canvas) {
    Engine::Transform* panel = MakeScreenPanel(canvas, "MainMenu", "game_title", kMainPanelSize);
    Engine::Transform* screenXfm = panel->parent();
    Engine::GameObject* screenObject = screenXfm->gameObject();
    screenObject->SetActive(false);  // created once configured: the side controls read their parts then

    // The start area: one panel per mode, each with its start button and the switch to the other mode.
    Engine::RectTransform* levelMode = MakeRect(panel, "LevelMode", kFullScreen);
    AddLabel(MakeRect(levelMode->transform(), "LevelCaption", {.anchoredPosition = {0, 175}, .sizeDelta = {700, 90}}),
             "level", kCaptionSize, Engine::FontStyle::Normal);
    Engine::Text* levelTitle =
        AddText(MakeRect(levelMode->transform(), "LevelTitle", {.anchoredPosition = {0, 65}, .sizeDelta = {500, 140}}),
                "1", kLevelSize, Engine::FontStyle::Bold);
    Engine::Button* playLevel = MakeButton(levelMode->transform(), {"PlayButton", "menu_play"}, kStartButtonY);
    Engine::RectTransform* badge =
        MakeRect(playLevel->transform(), "LevelBadge",
                 {.anchoredPosition = {kButtonSize.x / 2 - 70, 0}, .sizeDelta = {110, 110}});
    AddSprite(badge, ShapeSprite("LevelBadge", kBadgeColor, false));
    MirrorInRightToLeft(badge);
    Engine::Text* levelNumber = AddText(MakeRect(badge->transform(), "LevelNumber", kFullScreen), "1", kSideLabelSize,
                                        Engine::FontStyle::Bold);
    levelNumber->color = kPanelColor;
    Engine::Button* toEndless = MakeButton(levelMode->transform(), {"ModeButton", "menu_endless_mode"},
                                           {0, kModeButtonY}, kModeButtonSize, kSideLabelSize);

    Engine::RectTransform* endlessMode = MakeRect(panel, "EndlessMode", kFullScreen);
    AddLabel(MakeRect(endlessMode->transform(), "EndlessCaption", {.anchoredPosition = {0, 110}, .sizeDelta = {760, 170}}),
             "endless", kLevelSize, Engine::FontStyle::Bold);
    Engine::Button* playEndless = MakeButton(endlessMode->transform(), {"PlayButton", "menu_play"}, kStartButtonY);
    Engine::Button* toLevels = MakeButton(endlessMode->transform(), {"ModeButton", "menu_level_mode"},
                                          {0, kModeButtonY}, kModeButtonSize, kSideLabelSize);

    MakeButton(panel, {"PrivacyButton", "menu_privacy"}, {0, kPrivacyButtonY}, kPrivacyButtonSize, kSideLabelSize);

    // Above the panel: the player's distance level and gems on the left, the free gift on the right.
    Engine::RectTransform* card = MakeRect(screenXfm, "PlayerCard", {.anchoredPosition = {-250, 640}, .sizeDelta = kCardSize});
    AddImage(card, kPanelColor, false);
    Engine::RectTransform* levelLabel =
        MakeRect(card->transform(), "LevelLabel", {.anchoredPosition = {-50, 45}, .sizeDelta = {360, 80}});
    AddLabel(levelLabel, "player_level", kCardLabelSize, Engine::FontStyle::Normal);
    Engine::RectTransform* levelValue =
        MakeRect(card->transform(), "LevelText", {.anchoredPosition = {185, 45}, .sizeDelta = {90, 80}});
    Engine::Text* playerLevel = AddText(levelValue, "1", kSideLabelSize, Engine::FontStyle::Bold);
    for (Engine::RectTransform* side : {levelLabel, levelValue}) MirrorInRightToLeft(side);
    Engine::RectTransform* gemIcon =
        MakeRect(card->transform(), "GemIcon", {.anchoredPosition = {-180, -45}, .sizeDelta = {64, 64}});
    AddSprite(gemIcon, ShapeSprite("Gem", kGemColor, true));
    Engine::RectTransform* gemsRect =
        MakeRect(card->transform(), "GemsText", {.anchoredPosition = {20, -45}, .sizeDelta = {300, 80}});
    Engine::Text* gems = AddText(gemsRect, "0", kSideLabelSize, Engine::FontStyle::Bold);
    gems->alignment = Engine::TextAnchor::MiddleLeft;
    // The count starts next to its icon on the reading side.
    gemsRect->gameObject()->AddComponent<LocalizedText>()->flipOritionation = FlipOrintationOptions::Normal;
    for (Engine::RectTransform* side : {gemIcon, gemsRect}) MirrorInRightToLeft(side);

    Engine::RectTransform* giftRect =
        MakeRect(screenXfm, "GiftButton", {.anchoredPosition = {300, 640}, .sizeDelta = kGiftSize});
    AddImage(giftRect, kGiftColor);
    Engine::RectTransform* giftIcon =
        MakeRect(giftRect->transform(), "GiftIcon", {.anchoredPosition = {-130, 0}, .sizeDelta = {96, 96}});
    AddSprite(giftIcon, GiftSprite());
    // Room for two lines: some languages need them.
    Engine::RectTransform* giftLabel =
        MakeRect(giftRect->transform(), "Label", {.anchoredPosition = {50, 30}, .sizeDelta = {270, 110}});
    AddLabel(giftLabel, "free_gift", kCardLabelSize, Engine::FontStyle::Bold);
    Engine::RectTransform* timer =
        MakeRect(giftRect->transform(), "GiftTimer", {.anchoredPosition = {50, -60}, .sizeDelta = {270, 60}});
    Engine::Text* giftTimer = AddText(timer, "00:00:00", kCardLabelSize, Engine::FontStyle::Bold);
    for (Engine::RectTransform* part : {giftIcon, giftLabel, timer}) MirrorInRightToLeft(part);
    Engine::Button* gift = giftRect->gameObject()->AddComponent<Engine::Button>();

    // Below the panel: the side buttons.
    Engine::RectTransform* soundRect = MakeRect(
        screenXfm, "SoundButton", {.anchoredPosition = {-kSideButtonStep, kSideRowY}, .sizeDelta = kSideButtonSize});
    AddImage(soundRect, kButtonColor);
    Engine::RectTransform* soundIconRect =
        MakeRect(soundRect->transform(), "SoundIcon", {.anchoredPosition = {-110, 0}, .sizeDelta = {80, 80}});
    Engine::Image* soundIcon = AddSprite(soundIconRect, SpeakerSprite());
    Engine::RectTransform* soundLabel =
        MakeRect(soundRect->transform(), "Label", {.anchoredPosition = {45, 0}, .sizeDelta = {220, 130}});
    AddLabel(soundLabel, "sound", kSideRowLabelSize, Engine::FontStyle::Bold);
    for (Engine::RectTransform* part : {soundIconRect, soundLabel}) MirrorInRightToLeft(part);
    Engine::Button* sound = soundRect->gameObject()->AddComponent<Engine::Button>();
    Engine::Button* follow =
        MakeButton(screenXfm, {"FollowUsButton", "follow_us"}, {0, kSideRowY}, kSideButtonSize, kSideRowLabelSize);
    Engine::Button* rate = MakeButton(screenXfm, {"RateUsButton", "rate_us"}, {kSideButtonStep, kSideRowY},
                                      kSideButtonSize, kSideRowLabelSize);
    Engine::Button* leaderboard = MakeButton(screenXfm, {"GameCenterButton", "leaderboard"}, {0, kSideRowY - 160},
                                             kSideButtonSize, kSideRowLabelSize);

    auto* animator = screenObject->AddComponent<Engine::Animator>();
    animator->AddState("GiftIdle");
    animator->AddState("GiftCalling");
    animator->AddTransition(Engine::Animator::AnyState, SettingsManager::GIFT_ANIMATION_ENABLED, "GiftCalling");
    animator->AddTransition(Engine::Animator::AnyState, SettingsManager::GIFT_ANIMATION_DISABLED, "GiftIdle");
    gift->gameObject()->AddComponent<GiftAttentionClip>()->animator = animator;

    auto* screen = screenObject->AddComponent<StartGameMenu>();
    screen->levelMode = levelMode->gameObject();
    screen->endlessMode = endlessMode->gameObject();
    screen->levelTitle = levelTitle;
    screen->levelNumber = levelNumber;
    screen->defaultUIItem = playLevel->gameObject();

    auto* settings = screenObject->AddComponent<SettingsManager>();
    settings->RateUsButton = rate->gameObject();
    settings->MoreAppsButton = BuildMoreAppsButton(screenXfm);
    settings->GameCenterButton = leaderboard->gameObject();
    settings->soundsImages = {soundIcon};
    settings->GemsTexts = {gems};
    settings->GiftObjects = {gift->gameObject()};
    settings->GiftTimerText = giftTimer;
    settings->LevelText = playerLevel;

    const Engine::Ref<StartGameMenu> menu = screen;
    for (Engine::Button* start : {playLevel, playEndless})
        start->onClick.Subscribe([menu] {
            if (menu) menu->StartGame();
        });
    // The selection follows the switch into the panel it opens.
    const std::pair<Engine::Button*, Engine::Button*> switches[] = {{toEndless, toLevels}, {toLevels, toEndless}};
    for (const auto& [from, to] : switches) {
        const Engine::Ref<Engine::GameObject> next = to->gameObject();
        from->onClick.Subscribe([menu, next] {
            if (!menu) return;
            menu->ChangeMode();
            Engine::EventSystem::current().SetSelectedGameObject(next.get());
        });
    }
    const Engine::Ref<SettingsManager> side = settings;
    sound->onClick.Subscribe([side] {
        if (side) side->ToggleSounds();
    });
    follow->onClick.Subscribe([side] {
        if (side) side->OpenFacebookPage();
    });
    rate->onClick.Subscribe([side] {
        if (side) side->RateUs();
    });
    gift->onClick.Subscribe([] {
        if (GiftsManager* gifts = GiftsManager::instance()) gifts->GiveGift();
    });
    leaderboard->onClick.Subscribe([] {
        if (GameManager* game = GameManager::instance.get()) game->OnGameCenterPressed();
    });

    screenObject->SetActive(true);
    return screen;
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
    AddLabel(MakeRect(p, "Title",
                      {.anchorMin = {0, 1}, .anchorMax = {1, 1}, .pivot = {0.5f, 1}, .anchoredPosition = {0, -60},
                       .sizeDelta = {-2 * kTitleMargin, 200}}),
             "revive_title", kScreenTitleSize, Engine::FontStyle::Bold);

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
    AddLabel(MakeRect(g, "Label", {.anchoredPosition = {110, 0}, .sizeDelta = {380, 120}}), "continue", kLabelSize,
             Engine::FontStyle::Bold);
    gems->gameObject()->AddComponent<Engine::Button>();
    MakeButton(p, {"VideoContinueButton", "watch_video"}, 40 - kButtonSpacing);

    auto* screen = screenObject->AddComponent<ReviveMenu>();
    screen->defaultUIItem = gems->gameObject();
    return screen;
}

MenuScreen* MenuSceneBuilder::BuildPauseMenu(Engine::Transform* canvas) {
    return BuildScreen(canvas, "PauseMenu", "pause_title", {{"ResumeButton", "pause_resume"}, {"HomeButton", "main_menu"}});
}

MenuScreen* MenuSceneBuilder::BuildRestartMenu(Engine::Transform* canvas) {
    return BuildScreen(canvas, "RestartMenu", "game_over_title",
                       {{"RestartButton", "play_again"}, {"HomeButton", "main_menu"}});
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
    AddText(MakeRect(plus->transform(), "Label", kFullScreen), "+", kLabelSize + 20, Engine::FontStyle::Bold);
    Engine::Button* buyGems = plus->gameObject()->AddComponent<Engine::Button>();
    Engine::RectTransform* coinIcon = MakeRect(p, "CoinIcon", {.anchoredPosition = {410, 0}, .sizeDelta = {90, 90}});
    AddSprite(coinIcon, coin);
    AddText(MakeRect(p, "CoinsText", {.anchoredPosition = {200, 0}, .sizeDelta = {300, 120}}), "0", kLabelSize,
            Engine::FontStyle::Bold)
        ->gameObject()
        ->AddComponent<CoinsCounter>();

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

PrivacyMenu* MenuSceneBuilder::BuildPrivacyMenu(Engine::Transform* canvas) {
    Engine::Transform* panel = MakeScreenPanel(canvas, "PrivacyMenu", "privacy_title");
    // Between the title and the buttons, with room for five lines.
    AddLabel(MakeRect(panel, "Message", {.anchoredPosition = {0, 75}, .sizeDelta = {760, 410}}), "privacy_text",
             kBodySize, Engine::FontStyle::Normal);
    Engine::Button* settings = MakeButton(panel, {"PrivacySettingsButton", "privacy_settings"}, -230);
    MakeButton(panel, {"BackButton", "back"}, -230 - kButtonSpacing);
    auto* screen = panel->parent()->gameObject()->AddComponent<PrivacyMenu>();
    screen->defaultUIItem = settings->gameObject();
    return screen;
}

BuyCoinsMenu* MenuSceneBuilder::BuildBuyGems(Engine::Transform* canvas) {
    Engine::Transform* panel = MakeScreenPanel(canvas, "BuyGems", "free_gems_title");
    AddSprite(MakeRect(panel, "GemIcon", {.anchoredPosition = {-90, 190}, .sizeDelta = {100, 100}}),
              ShapeSprite("Gem", kGemColor, true));
    Engine::Text* amount =
        AddText(MakeRect(panel, "AmountText", {.anchoredPosition = {60, 190}, .sizeDelta = {220, 120}}), "10",
                kTitleSize, Engine::FontStyle::Bold);
    Engine::Button* watch = MakeButton(panel, {"WatchButton", "watch_video"}, 0);
    Engine::Button* back = MakeButton(panel, {"BackButton", "back"}, -kButtonSpacing);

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

    Engine::Transform* panel = MakeScreenPanel(canvas, "WinMenu", "win_title");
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

    Engine::Button* video = MakeButton(panel, {"DuplerButton", ""}, -110);  // the screen writes the offer
    Engine::Text* videoLabel = video->gameObject()->GetComponentInChildren<Engine::Text>(true);
    videoLabel->fontSize = 52;
    Engine::Button* next = MakeButton(panel, {"ContinueButton", "continue"}, -280);
    Engine::Button* home = MakeButton(panel, {"HomeButton", "main_menu"}, -450);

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
