/*
 * Assembles an upgrade card from UiKit widgets and hands the parts that change to an UpgradeButton
 * on the card itself. Creation order doubles as drawing order: the base comes before the card, the
 * video bar after the price it hides, and the cover last. Of the images made here only the card's
 * takes clicks, so a press on the picture, the price or the cover still reaches the card's Button.
 * The level and price texts start empty.
 */
#include "scene/UpgradeButtonBuilder.h"

#include "platform/core/GameObject.h"
#include "platform/render/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progression/UpgradeButton.h"
#include "scene/SceneSprites.h"
#include "scene/StateScaleClip.h"

#include <string>

namespace Quillfen::Vorlane {

namespace {

using Engine::Color;

const Color kVideoColor{0.2f, 0.68f, 0.42f, 1};
const Color kCoverColor{0.02f, 0.03f, 0.08f, 0.35f};
constexpr int kNameSize = 34;
constexpr int kLevelSize = 36;
constexpr int kPriceSize = 40;
constexpr float kPriceY = -66;
// At kPriceY the bar spans y -104 to -28, which leaves 6 above the card's lower edge at -110 and
// 15 on either side.
constexpr Engine::Vector2 kPriceBarSize{350, 76};

struct Kind {
    const char* name;
    const char* labelKey;
    const char* picture;
};

// Whatever is not Coins gets the steering card, so another upgrade type needs its own branch here.
Kind KindOf(UpgradeType type) {
    if (type == UpgradeType::Coins) return {"CoinsUpgrade", "upgrade_coins", "Coin"};
    return {"SteeringUpgrade", "upgrade_steering", "Steering"};
}

}  // namespace

UpgradeButton* UpgradeButtonBuilder::Build(Engine::Transform* parent, UpgradeType type, Engine::Vector2 at) {
    const Kind kind = KindOf(type);
    // One layout serves base and card, so that they cover each other exactly.
    const Layout place{.anchoredPosition = at, .sizeDelta = kCardSize};
    // Solid under the card: a button that cannot be pressed is drawn see-through.
    Engine::RectTransform* base = MakeRect(parent, std::string(kind.name) + "Base", place);
    AddImage(base, kPanelColor, false);
    Engine::RectTransform* card = MakeRect(parent, kind.name, place);
    AddImage(card, kPanelColor);
    Engine::Transform* c = card->transform();

    // The name across the top; the picture on the reading side under it, with the level beside it.
    Engine::RectTransform* name = MakeRect(c, "Name", {.anchoredPosition = {0, 80}, .sizeDelta = {350, 50}});
    AddLabel(name, kind.labelKey, kNameSize, Engine::FontStyle::Bold);
    Engine::RectTransform* icon = MakeRect(c, "Icon", {.anchoredPosition = {-130, 8}, .sizeDelta = {64, 64}});
    AddSprite(icon, SceneSprites::Get(kind.picture));
    Engine::RectTransform* levelRect = MakeRect(c, "LevelText", {.anchoredPosition = {40, 8}, .sizeDelta = {250, 50}});
    Engine::Text* level = AddText(levelRect, "", kLevelSize, Engine::FontStyle::Normal);
    // Spans x -118 to -82 and y 16 to 52, over the upper right corner of the icon, which ends at
    // -98 and 40.
    Engine::RectTransform* hint = MakeRect(c, "Tutorial", {.anchoredPosition = {-100, 34}, .sizeDelta = {36, 36}});
    AddSprite(hint, SceneSprites::Get("UpgradeHint"));

    // The price: a number that grows to the right of its coin, placed by the button itself. The row
    // reads the same in both directions.
    AddImage(MakeRect(c, "PriceBar", {.anchoredPosition = {0, kPriceY}, .sizeDelta = kPriceBarSize}), kButtonColor, false);
    Engine::RectTransform* priceRow = MakeRect(c, "Price", {.anchoredPosition = {60, kPriceY}, .sizeDelta = {240, 76}});
    AddSprite(MakeRect(priceRow->transform(), "CoinIcon", {.anchoredPosition = {-145, 0}, .sizeDelta = {52, 52}}),
              SceneSprites::Get("Coin"));
    Engine::Text* price =
        AddText(MakeRect(priceRow->transform(), "CoinsText", {.anchoredPosition = {-43, 0}, .sizeDelta = {200, 76}}), "",
                kPriceSize, Engine::FontStyle::Bold);

    // Over the price while the step is offered for a video.
    Engine::RectTransform* video = MakeRect(c, "WatchVideo", {.anchoredPosition = {0, kPriceY}, .sizeDelta = kPriceBarSize});
    AddImage(video, kVideoColor, false);
    // Icon and label meet at x -75: -105 + 30 and 35 - 110. Mirrored they meet at 75, with the
    // icon on the right.
    Engine::RectTransform* videoIcon =
        MakeRect(video->transform(), "VideoIcon", {.anchoredPosition = {-105, 0}, .sizeDelta = {60, 60}});
    AddSprite(videoIcon, SceneSprites::Get("Video"));
    Engine::RectTransform* free = MakeRect(video->transform(), "Label", {.anchoredPosition = {35, 0}, .sizeDelta = {220, 70}});
    AddLabel(free, "upgrade_free_video", kPriceSize, Engine::FontStyle::Bold);

    Engine::RectTransform* cover = MakeRect(c, "Cover", kFullScreen);
    AddImage(cover, kCoverColor, false);
    // The base is a sibling of the card, so it must be mirrored too or the card would leave it
    // behind. The bars and the cover are centred and need no mirroring.
    for (Engine::RectTransform* part : {base, card, icon, levelRect, hint, videoIcon, free}) MirrorInRightToLeft(part);

    auto* animator = card->gameObject()->AddComponent<Engine::Animator>();
    animator->AddState("Idle");
    animator->AddState("Move");
    // The transition leaves from any state, so the swell need not wait for Idle.
    animator->AddTransition(Engine::Animator::AnyState, "Move", "Move");
    auto* bump = card->gameObject()->AddComponent<StateScaleClip>();
    bump->animator = animator;
    bump->state = "Move";
    bump->swell = 0.12f;
    bump->period = 0.6f;
    bump->loop = false;

    auto* button = card->gameObject()->AddComponent<Engine::Button>();
    auto* upgrade = card->gameObject()->AddComponent<UpgradeButton>();
    upgrade->type = type;
    upgrade->coinsText = price;
    upgrade->coverImage = cover->gameObject();
    upgrade->levelText = level;
    upgrade->watchVideo = video->gameObject();
    upgrade->upgradeAnim = animator;
    upgrade->tutorial = hint->gameObject();
    // Button and UpgradeButton share the card's object, and the component keeps the subscription,
    // so the binding ends with the card.
    OnClick(button, upgrade, &UpgradeButton::Upgrade);
    return upgrade;
}

}  // namespace Quillfen::Vorlane
