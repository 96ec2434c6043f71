/*
 * Builds the run's display as a tree of rects under one canvas group: two text panels, the coin
 * count, two arrows and the level's progress bar. Small helpers place the rects and fill them with
 * pictures or text, and the component that drives the display goes on the root last, when the
 * whole tree is there. The progress bar is found again later by its object's name.
 */
#include "scene/HudBuilder.h"

#include "localization/LocalizedText.h"
#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "scene/SceneSprites.h"
#include "scene/UiKit.h"
#include "ui/HUD.h"
#include "world/ProgressBar.h"

#include <string>

namespace Quillfen::Vorlane {
namespace {

using Engine::Vector2;

constexpr Engine::Color kPanel{0.05f, 0.06f, 0.12f, 0.6f};
constexpr int kValueSize = 64;

// Both anchors are the same point, so the size is the rect's real size whatever its parent
// measures, and the position runs from that point to the pivot.
Engine::RectTransform* Rect(Engine::Transform* parent, const char* name, Vector2 anchor, Vector2 pivot,
                            Vector2 position, Vector2 size) {
    return UiKit::MakeRect(parent, name,
                           {.anchorMin = anchor, .anchorMax = anchor, .pivot = pivot, .anchoredPosition = position, .sizeDelta = size});
}

Engine::Image* Picture(Engine::RectTransform* rect, Engine::Color color, const char* sprite = nullptr) {
    Engine::Image* image = UiKit::AddImage(rect, color, false);  // the HUD never takes a tap meant for steering
    if (sprite) image->sprite = SceneSprites::Get(sprite);
    return image;
}

// The anchor serves as the pivot too, so the position offsets the panel's own corner from the same
// corner of the screen: {220, -110} is 220 in and 110 down.
void Panel(Engine::Transform* hud, const char* panelName, const char* textName, Vector2 anchor, Vector2 position,
           Engine::TextAnchor alignment) {
    Engine::RectTransform* panel = Rect(hud, panelName, anchor, anchor, position, {380, 120});
    Picture(panel, kPanel);
    Engine::RectTransform* label = Rect(panel->transform(), textName, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {340, 110});
    label->SetAnchorMin({0, 0});
    label->SetAnchorMax({1, 1});
    // With the anchors spread over the panel, the size is a difference from it: 380 - 40 leaves
    // 340 wide, and 0 keeps the full height of 120.
    label->SetSizeDelta({-40, 0});
    UiKit::AddText(label, "", kValueSize, Engine::FontStyle::Bold)->alignment = alignment;
}

// Between the two panels at the top: a coin and the run's count beside it, on the reading side.
void CoinsPanel(Engine::Transform* hud) {
    Engine::RectTransform* panel = Rect(hud, "CoinsPanel", {0.5f, 1}, {0.5f, 1}, {0, 0}, {280, 120});
    Picture(panel, kPanel);
    panel->gameObject()->SetActive(false);  // the mirrored parts take their places as it comes on
    // The part that pops; the panel behind it keeps still between its neighbours.
    Engine::RectTransform* count = Rect(panel->transform(), "Count", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {280, 120});
    Engine::RectTransform* icon = Rect(count->transform(), "CoinIcon", {0.5f, 0.5f}, {0.5f, 0.5f}, {-75, 0}, {72, 72});
    Picture(icon, Engine::Color::white(), "Coin");
    // The icon spans -111 to -39 and the number -30 to 140, which is the panel's right edge, so
    // longer counts grow away from the coin.
    Engine::RectTransform* number = Rect(count->transform(), "Coins", {0.5f, 0.5f}, {0.5f, 0.5f}, {55, 0}, {170, 110});
    UiKit::AddText(number, "0", 60, Engine::FontStyle::Bold)->alignment = Engine::TextAnchor::MiddleLeft;
    number->gameObject()->AddComponent<LocalizedText>()->flipOritionation = FlipOrintationOptions::Normal;
    for (Engine::RectTransform* side : {icon, number}) UiKit::MirrorInRightToLeft(side);
    panel->gameObject()->SetActive(true);
}

}  // namespace

HUD* HudBuilder::Build(Engine::Transform* canvas) {
    Engine::GameObject* go = UiKit::MakeRect(canvas, "HUD", UiKit::kFullScreen)->gameObject();
    auto* group = go->AddComponent<Engine::CanvasGroup>();
    // The whole display starts invisible; no line here raises the alpha again.
    group->alpha = 0;
    group->blocksRaycasts = false;
    group->interactable = false;
    Engine::Transform* hud = go->transform();

    Panel(hud, "DistancePanel", "Distance", {0, 1}, {220, -110}, Engine::TextAnchor::MiddleLeft);
    Panel(hud, "SpeedPanel", "Speed", {1, 1}, {-220, -110}, Engine::TextAnchor::MiddleRight);
    CoinsPanel(hud);
    Picture(Rect(hud, "LeftArrow", {0, 0.5f}, {0.5f, 0.5f}, {180, -300}, {220, 220}), {1, 1, 1, 0.8f}, "ArrowLeft");
    Picture(Rect(hud, "RightArrow", {1, 0.5f}, {0.5f, 0.5f}, {-180, -300}, {220, 220}), {1, 1, 1, 0.8f}, "ArrowRight");

    // The pivot is the centre, so the bar lies 226 to 254 below the top, clear of the coins panel,
    // which ends at 120.
    Engine::RectTransform* bar = Rect(hud, "LevelProgress", {0.5f, 1}, {0.5f, 0.5f}, {0, -240}, {600, 28});
    Picture(bar, kPanel);
    // The fill grows from the bar's left edge; its marker rides on the fill's right end.
    Engine::RectTransform* fill = Rect(bar->transform(), "Fill", {0, 0.5f}, {0, 0.5f}, {0, 0}, {600, 28});
    Picture(fill, {1.0f, 0.75f, 0.2f, 1});
    Engine::RectTransform* point = Rect(fill->transform(), "Point", {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {44, 44});
    Picture(point, Engine::Color::white(), "ProgressPoint");
    auto* progress = bar->gameObject()->AddComponent<ProgressBar>();
    progress->fillBar = fill->transform();
    progress->point = point->transform();

    return go->AddComponent<HUD>();
}

// Looks the bar up by the name given in Build, so the two strings must change together. It returns
// null when no such child exists; the display passed in must not be null.
ProgressBar* HudBuilder::LevelProgress(const HUD* hud) {
    Engine::Transform* bar = hud->gameObject()->transform()->Find("LevelProgress");
    return bar ? bar->gameObject()->GetComponent<ProgressBar>() : nullptr;
}

}  // namespace Quillfen::Vorlane
