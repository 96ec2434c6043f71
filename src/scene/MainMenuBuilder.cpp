#include "scene/MainMenuBuilder.h"

#include "ads/CrossPormotionAd.h"
#include "localization/LocalizedText.h"
#include "platform/core/GameObject.h"
#include "platform/io/Application.h"
#include "platform/render/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progression/GiftsManager.h"
#include "scene/SceneSprites.h"
#include "scene/StateScaleClip.h"
#include "scene/UpgradeButtonBuilder.h"
#include "ui/SettingsManager.h"
#include "ui/StartGameMenu.h"

#include <utility>

namespace Quillfen::Vorlane {

namespace {

using Engine::Color;
using Engine::Vector2;

// A shorter panel than the other screens': the player's card and the gift above it; below it the
// upgrades, the side buttons and the promotion of another app in the corner.
const Color kGiftColor{0.85f, 0.2f, 0.45f, 1};
constexpr Vector2 kMainPanelSize{900, 900};
// The idle tunnel is the menu's backdrop: a light veil over the whole screen, and a see-through panel
// that still keeps its white texts clear of the tunnel's brightest colours.
const Color kMenuShade{0.02f, 0.03f, 0.08f, 0.12f};
const Color kMenuPanelColor{0.09f, 0.11f, 0.2f, 0.72f};
constexpr int kCaptionSize = 56;
constexpr int kLevelSize = 120;
constexpr int kSideLabelSize = 48;
constexpr int kSideRowLabelSize = 40;
constexpr int kCardLabelSize = 40;
constexpr float kCaptionY = 135;
// The whole gap between the caption and the start button: small windows hint the big digits taller.
constexpr float kLevelTitleY = 22.5f;
constexpr Vector2 kLevelTitleSize{500, 145};
constexpr float kStartButtonY = -125;
constexpr float kModeButtonY = -280;
constexpr Vector2 kModeButtonSize{640, 130};
constexpr float kPrivacyButtonY = -392;
constexpr Vector2 kPrivacyButtonSize{440, 84};
constexpr float kTopRowY = 610;
constexpr Vector2 kCardSize{500, 200};
constexpr Vector2 kGiftSize{420, 200};
constexpr float kUpgradesY = -580;
// Apart, so that the vehicle idling behind the menu shows between them.
constexpr float kUpgradeX = 285;
constexpr float kSideRowY = -770;
constexpr float kSideButtonGap = 20;
// Below the side row: the buttons only some players see.
constexpr float kLastRowY = -897;
constexpr Vector2 kLastRowButtonSize{330, 110};

}  // namespace

Vector2 MainMenuBuilder::SideRowSlot(int index) {
    // A phone has one more button in the row, so the row stays balanced on either platform.
    const int count = Engine::Application::isMobilePlatform() ? 3 : 2;
    const float step = kSideButtonSize.x + kSideButtonGap;
    return {(static_cast<float>(index) - static_cast<float>(count - 1) / 2) * step, kSideRowY};
}

Engine::GameObject* MainMenuBuilder::BuildMoreAppsButton(Engine::Transform* screen) {
    const Color kPromoBadgeColor{0.9f, 0.16f, 0.22f, 1};
    Engine::RectTransform* rect =
        MakeRect(screen, "MoreAppsButton", {.anchoredPosition = {410, -885}, .sizeDelta = {150, 150}});
    AddImage(rect, Color::white())->SetEnabled(false);
    Engine::RectTransform* badge =
        MakeRect(rect->transform(), "Image", {.anchoredPosition = {55, 75}, .sizeDelta = {110, 50}});
    AddImage(badge, kPromoBadgeColor, false);
    AddLabel(MakeRect(badge->transform(), "Label", kFullScreen), "promo_badge", 30, Engine::FontStyle::Bold);
    for (Engine::RectTransform* part : {rect, badge}) MirrorInRightToLeft(part);
    auto* button = rect->gameObject()->AddComponent<Engine::Button>();
    OnClick(button, rect->gameObject()->AddComponent<CrossPormotionAd>(), &CrossPormotionAd::OnClick);
    return rect->gameObject();
}

UiKit::ButtonFace MainMenuBuilder::SideRowFace(std::string name, std::string labelKey, std::string pictureName,
                                               std::string picture, int slot) {
    return {.name = std::move(name), .labelKey = std::move(labelKey), .pictureName = std::move(pictureName),
            .picture = std::move(picture), .place = {.anchoredPosition = SideRowSlot(slot), .sizeDelta = kSideButtonSize},
            .pictureLayout = {.anchoredPosition = {-110, 0}, .sizeDelta = {80, 80}},
            .labelLayout = {.anchoredPosition = {45, 0}, .sizeDelta = {220, 120}}, .fontSize = kSideRowLabelSize};
}

MenuParts::Main MainMenuBuilder::Build(Engine::Transform* canvas) {
    Engine::Transform* panel = MakeScreenPanel(canvas, "MainMenu", "game_title", kMainPanelSize);
    Engine::Transform* screenXfm = panel->parent();
    Engine::GameObject* screenObject = screenXfm->gameObject();
    screenObject->SetActive(false);  // created once configured: the side controls read their parts then
    screenObject->GetComponent<Engine::Image>()->color = kMenuShade;
    panel->gameObject()->GetComponent<Engine::Image>()->color = kMenuPanelColor;

    // The start area: one panel per mode, each with its start button and the switch to the other mode.
    Engine::RectTransform* levelMode = MakeRect(panel, "LevelMode", kFullScreen);
    AddLabel(MakeRect(levelMode->transform(), "LevelCaption", {.anchoredPosition = {0, kCaptionY}, .sizeDelta = {700, 80}}),
             "level", kCaptionSize, Engine::FontStyle::Normal);
    Engine::Text* levelTitle =
        AddText(MakeRect(levelMode->transform(), "LevelTitle", {.anchoredPosition = {0, kLevelTitleY}, .sizeDelta = kLevelTitleSize}),
                "1", kLevelSize, Engine::FontStyle::Bold);
    Engine::Button* playLevel = MakeButton(levelMode->transform(), {"PlayButton", "menu_play"}, {0, kStartButtonY});
    Engine::RectTransform* badge =
        MakeRect(playLevel->transform(), "LevelBadge",
                 {.anchoredPosition = {kButtonSize.x / 2 - 70, 0}, .sizeDelta = {110, 110}});
    AddSprite(badge, SceneSprites::Get("LevelBadge"));
    MirrorInRightToLeft(badge);
    Engine::Text* levelNumber = AddText(MakeRect(badge->transform(), "LevelNumber", kFullScreen), "1", kSideLabelSize,
                                        Engine::FontStyle::Bold);
    levelNumber->color = kPanelColor;
    Engine::Button* toEndless = MakeButton(levelMode->transform(), {"ModeButton", "menu_endless_mode"},
                                           {0, kModeButtonY}, kModeButtonSize, kSideLabelSize);

    Engine::RectTransform* endlessMode = MakeRect(panel, "EndlessMode", kFullScreen);
    AddLabel(MakeRect(endlessMode->transform(), "EndlessCaption", {.anchoredPosition = {0, 90}, .sizeDelta = {760, 170}}),
             "endless", kLevelSize, Engine::FontStyle::Bold);
    Engine::Button* playEndless = MakeButton(endlessMode->transform(), {"PlayButton", "menu_play"}, {0, kStartButtonY});
    Engine::Button* toLevels = MakeButton(endlessMode->transform(), {"ModeButton", "menu_level_mode"},
                                          {0, kModeButtonY}, kModeButtonSize, kSideLabelSize);

    Engine::Button* privacy =
        MakeButton(panel, {"PrivacyButton", "menu_privacy"}, {0, kPrivacyButtonY}, kPrivacyButtonSize, kSideLabelSize);

    // Above the panel: the player's distance level and gems on the left, the free gift on the right.
    Engine::RectTransform* card = MakeRect(screenXfm, "PlayerCard", {.anchoredPosition = {-250, kTopRowY}, .sizeDelta = kCardSize});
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
    AddSprite(gemIcon, SceneSprites::Get("Gem"));
    Engine::RectTransform* gemsRect =
        MakeRect(card->transform(), "GemsText", {.anchoredPosition = {20, -45}, .sizeDelta = {300, 80}});
    Engine::Text* gems = AddText(gemsRect, "0", kSideLabelSize, Engine::FontStyle::Bold);
    gems->alignment = Engine::TextAnchor::MiddleLeft;
    // The count starts next to its icon on the reading side.
    gemsRect->gameObject()->AddComponent<LocalizedText>()->flipOritionation = FlipOrintationOptions::Normal;
    for (Engine::RectTransform* side : {gemIcon, gemsRect}) MirrorInRightToLeft(side);

    Engine::RectTransform* giftRect =
        MakeRect(screenXfm, "GiftButton", {.anchoredPosition = {300, kTopRowY}, .sizeDelta = kGiftSize});
    AddImage(giftRect, kGiftColor);
    Engine::RectTransform* giftIcon =
        MakeRect(giftRect->transform(), "GiftIcon", {.anchoredPosition = {-130, 0}, .sizeDelta = {96, 96}});
    AddSprite(giftIcon, SceneSprites::Get("Gift"));
    // Room for two lines: some languages need them.
    Engine::RectTransform* giftLabel =
        MakeRect(giftRect->transform(), "Label", {.anchoredPosition = {50, 30}, .sizeDelta = {270, 110}});
    AddLabel(giftLabel, "free_gift", kCardLabelSize, Engine::FontStyle::Bold);
    Engine::RectTransform* timer =
        MakeRect(giftRect->transform(), "GiftTimer", {.anchoredPosition = {50, -60}, .sizeDelta = {270, 60}});
    Engine::Text* giftTimer = AddText(timer, "00:00:00", kCardLabelSize, Engine::FontStyle::Bold);
    for (Engine::RectTransform* part : {giftIcon, giftLabel, timer}) MirrorInRightToLeft(part);
    Engine::Button* gift = giftRect->gameObject()->AddComponent<Engine::Button>();

    // Below the panel: the two upgrades, then the side buttons, in reading order.
    for (const auto& [type, x] : {std::pair{UpgradeType::Coins, -kUpgradeX}, std::pair{UpgradeType::Steerig, kUpgradeX}})
        UpgradeButtonBuilder::Build(screenXfm, type, {x, kUpgradesY});

    const auto [soundRect, soundIcon] = MakeButtonFace(screenXfm, SideRowFace("SoundButton", "sound", "SoundIcon", "Speaker", 0));
    Engine::Button* sound = soundRect->gameObject()->AddComponent<Engine::Button>();
    Engine::Button* follow = MakeButton(screenXfm, {"FollowUsButton", "follow_us"}, SideRowSlot(1),
                                        kSideButtonSize, kSideRowLabelSize);
    Engine::Button* rate = MakeButton(screenXfm, {"RateUsButton", "rate_us"}, {0, kLastRowY}, kLastRowButtonSize,
                                      kSideRowLabelSize);
    // Across from the promotion's corner, so that the two never meet in either reading direction.
    Engine::Button* leaderboard = MakeButton(screenXfm, {"GameCenterButton", "leaderboard"}, {-355, kLastRowY},
                                             kLastRowButtonSize, kSideRowLabelSize);
    for (Engine::RectTransform* part : {soundRect, follow->GetComponent<Engine::RectTransform>(),
                                        leaderboard->GetComponent<Engine::RectTransform>()})
        MirrorInRightToLeft(part);

    auto* animator = screenObject->AddComponent<Engine::Animator>();
    animator->AddState("GiftIdle");
    animator->AddState("GiftCalling");
    animator->AddTransition(Engine::Animator::AnyState, SettingsManager::GIFT_ANIMATION_ENABLED, "GiftCalling");
    animator->AddTransition(Engine::Animator::AnyState, SettingsManager::GIFT_ANIMATION_DISABLED, "GiftIdle");
    auto* calling = gift->gameObject()->AddComponent<StateScaleClip>();
    calling->animator = animator;
    calling->state = "GiftCalling";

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
    settings->soundOnSprite = soundIcon->sprite;
    settings->soundOffSprite = SceneSprites::Get("SpeakerOff");
    settings->GemsTexts = {gems};
    settings->GiftObjects = {gift->gameObject()};
    settings->GiftTimerText = giftTimer;
    settings->LevelText = playerLevel;

    for (Engine::Button* start : {playLevel, playEndless}) OnClick(start, screen, &StartGameMenu::StartGame);
    // The selection follows the switch into the panel it opens.
    const std::pair<Engine::Button*, Engine::Button*> switches[] = {{toEndless, toLevels}, {toLevels, toEndless}};
    for (const auto& [from, to] : switches) {
        const Engine::Ref<Engine::GameObject> next = to->gameObject();
        OnClick(from, screen, [next](StartGameMenu& menu) {
            menu.ChangeMode();
            Engine::EventSystem::current().SetSelectedGameObject(next.get());
        });
    }
    OnClick(sound, settings, &SettingsManager::ToggleSounds);
    OnClick(follow, settings, &SettingsManager::OpenFacebookPage);
    OnClick(rate, settings, &SettingsManager::RateUs);
    // The gift manager outlives the scene: the one alive when the player presses pays.
    gift->Keep(gift->onClick.Subscribe([] {
        if (GiftsManager* gifts = GiftsManager::instance()) gifts->GiveGift();
    }));

    screenObject->SetActive(true);
    return {screen, privacy, leaderboard};
}

}  // namespace Quillfen::Vorlane
