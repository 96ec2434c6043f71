/*
 * Builds the game-over screen: a panel with two result areas in the same place, the level's
 * progress bar, the buttons and their slide-in chain. Build assembles everything under an inactive
 * screen object, adds the RestartMenu component last and then activates it. The buttons come back
 * to the caller without click actions. Parts placed off-centre in the panel are mirrored for
 * right-to-left languages, while centred ones stay as they are.
 */
#include "scene/RestartMenuBuilder.h"

#include "localization/LocalizationPosition.h"
#include "platform/core/GameObject.h"
#include "platform/io/Application.h"
#include "platform/math/Quaternion.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scene/SceneSprites.h"
#include "ui/RestartMenu.h"

namespace Quillfen::Vorlane {

namespace {

using Engine::Color;
using Engine::Vector2;

// Taller than the other screens' panels: the results, the level's bar and two buttons.
constexpr Vector2 kGameOverPanelSize{900, 1200};
// Centred at 220 and 240 high, it covers y from 100 to 340, just above the level caption, whose
// top is at 95.
constexpr UiKit::Layout kResultsArea{.anchoredPosition = {0, 220}, .sizeDelta = {900, 240}};
constexpr int kCaptionSize = 50;
constexpr int kMetersSize = 88;
constexpr int kNewRecordSize = 110;
constexpr int kProgressSize = 48;
constexpr int kFreeGemsLabelSize = 44;
// With columns 420 wide, the right one covers x from 5 to 425, which leaves room for the 4 wide
// divider in the middle and stays inside the panel's half width of 450.
constexpr float kColumnX = 215;  // the distance left of the middle, the record right of it
constexpr float kBarY = -40;
constexpr float kBarX = 60;  // the bar and its percentage, beside the level badge
// Around kBarX the bar covers x from -250 to 370, and its frame adds 8 on each side. The badge,
// centred at 60 - 310 - 90 = -340, ends at -280, 22 short of the frame.
constexpr Vector2 kBarSize{620, 44};
constexpr float kBarFrame = 8;
const Color kCaptionColor{1, 1, 1, 0.75f};
const Color kDividerColor{1, 1, 1, 0.2f};
const Color kFreeGemsColor{0.16f, 0.55f, 0.62f, 1};
// In the panel's upper corner, clear of the title.
constexpr Vector2 kShareButtonAt{295, 535};
// Around its centre the button reaches x = 435 and y = 585, 15 inside the panel's right and top
// edges at 450 and 600.
constexpr Vector2 kShareButtonSize{280, 100};
constexpr int kShareLabelSize = 48;

// A sub-screen the game-over screen shows or hides by its opacity; it never takes a click.
Engine::Transform* MakeSubScreen(Engine::Transform* panel, const std::string& name) {
    Engine::RectTransform* area = UiKit::MakeRect(panel, name, kResultsArea);
    auto* group = area->gameObject()->AddComponent<Engine::CanvasGroup>();
    // Hiding by opacity leaves the object active, and the two sub-screens overlap, so neither may
    // catch a click while it is faded out.
    group->blocksRaycasts = false;
    group->interactable = false;
    return area->transform();
}

}  // namespace

MenuParts::Restart RestartMenuBuilder::Build(Engine::Transform* canvas) {
    Engine::Transform* panel = MakeScreenPanel(canvas, "RestartMenu", "game_over_title", kGameOverPanelSize);
    Engine::GameObject* screenObject = panel->parent()->gameObject();
    screenObject->SetActive(false);  // created once built: the screen looks its parts up then

    BuildDistances(panel);
    BuildNewRecord(panel);
    BuildLevelProgress(panel);
    Engine::Button* restart = MakeButton(panel, {"RestartButton", "play_again"}, -290);
    Engine::Button* home = MakeButton(panel, {"HomeButton", "main_menu"}, -480);
    // Takes the screen, not the panel, as its parent, so it is placed from the middle of the
    // screen.
    Engine::Button* freeGems = BuildFreeGemsButton(panel->parent());
    // Only where the device has a share sheet: elsewhere it could only click.
    Engine::Button* share = Engine::Application::CanShare()
                                ? MakeButton(panel, {"ShareButton", "share"}, kShareButtonAt, kShareButtonSize, kShareLabelSize)
                                : nullptr;
    // `share` is null on devices without sharing, so the mirroring needs the check.
    if (share) MirrorInRightToLeft(share->GetComponent<Engine::RectTransform>());

    // One after the other, from alternate sides.
    using SlideFrom = ButtonSlideAnimation::SlideFrom;
    // The last argument is the animation to follow: restart has none, home follows restart and
    // free gems follows home. A button added in between must be linked in on both sides. The share
    // button stays out of the chain.
    ButtonSlideAnimation* first = SlideIn(restart->GetComponent<Engine::RectTransform>(), SlideFrom::Left);
    ButtonSlideAnimation* second = SlideIn(home->GetComponent<Engine::RectTransform>(), SlideFrom::Right, first);
    SlideIn(freeGems->GetComponent<Engine::RectTransform>(), SlideFrom::Left, second);

    auto* screen = screenObject->AddComponent<RestartMenu>();
    // Set while the object is still inactive, so the default selection is in place when the screen
    // starts.
    screen->defaultUIItem = restart->gameObject();
    // The screen is left active, as BuildMenuSystem registers the screens it finds active.
    screenObject->SetActive(true);
    // Filled in by position: the buttons share a type, so a swapped pair would compile and bind
    // the wrong actions. `share` may be null, and callers must allow for that.
    return {screen, restart, home, freeGems, share};
}

void RestartMenuBuilder::BuildDistances(Engine::Transform* panel) {
    Engine::Transform* normal = MakeSubScreen(panel, "NormalScreen");
    struct Column {
        const char* caption;
        const char* key;
        const char* meters;
        float x;
        Color color;
    };
    // One row per column, so both get the same layout and differ in names, text key, side and
    // colour. AddLabel takes a localization key, while AddText shows its text as given.
    for (const Column& c : {Column{"DistanceCaption", "distance", "DistanceMeters", -kColumnX, kLight},
                            Column{"RecordCaption", "record", "RecordMeters", kColumnX, kCoinColor}}) {
        Engine::RectTransform* caption =
            MakeRect(normal, c.caption, {.anchoredPosition = {c.x, 60}, .sizeDelta = {420, 70}});
        AddLabel(caption, c.key, kCaptionSize, Engine::FontStyle::Normal)->color = kCaptionColor;
        Engine::RectTransform* meters =
            MakeRect(normal, c.meters, {.anchoredPosition = {c.x, -40}, .sizeDelta = {420, 120}});
        AddText(meters, "0m", kMetersSize, Engine::FontStyle::Bold)->color = c.color;
        // The run's own distance is read first.
        for (Engine::RectTransform* side : {caption, meters}) MirrorInRightToLeft(side);
    }
    // Stands at the centre by default, so it needs no mirroring.
    AddImage(MakeRect(normal, "Divider", {.sizeDelta = {4, 180}}), kDividerColor, false);
}

void RestartMenuBuilder::BuildNewRecord(Engine::Transform* panel) {
    // Lies over the same area as NormalScreen; its texts are centred and read the same in either
    // direction.
    Engine::Transform* record = MakeSubScreen(panel, "NewRecordScreen");
    AddLabel(MakeRect(record, "NewRecordCaption", {.anchoredPosition = {0, 65}, .sizeDelta = {860, 100}}),
             "new_record", kScreenTitleSize, Engine::FontStyle::Bold)
        ->color = kCoinColor;
    AddText(MakeRect(record, "NewRecordMeters", {.anchoredPosition = {0, -50}, .sizeDelta = {600, 140}}), "0m",
            kNewRecordSize, Engine::FontStyle::Bold);
}

void RestartMenuBuilder::BuildLevelProgress(Engine::Transform* panel) {
    AddLabel(MakeRect(panel, "LevelCaption", {.anchoredPosition = {0, 60}, .sizeDelta = {800, 70}}), "player_level",
             kProgressSize, Engine::FontStyle::Normal)
        ->color = kCaptionColor;

    // The level number is a child filling the badge, so it moves with the badge when that is
    // mirrored.
    Engine::RectTransform* badge =
        MakeRect(panel, "Level", {.anchoredPosition = {kBarX - kBarSize.x / 2 - 90, kBarY}, .sizeDelta = {120, 120}});
    AddSprite(badge, SceneSprites::Get("LevelBadge"));
    AddText(MakeRect(badge->transform(), "LevelText", kFullScreen), "1", kLabelSize, Engine::FontStyle::Bold)->color =
        kPanelColor;

    // Made before the fill so that the fill is drawn over it, leaving a border of kBarFrame
    // visible all round.
    Engine::RectTransform* back =
        MakeRect(panel, "BarBack",
                 {.anchoredPosition = {kBarX, kBarY}, .sizeDelta = kBarSize + Vector2{2 * kBarFrame, 2 * kBarFrame}});
    AddImage(back, kBarBack, false);
    // Grows from its start: the left end, or the right end when turned about its pivot for a
    // right-to-left language.
    Engine::RectTransform* fill =
        MakeRect(panel, "BarFill",
                 {.pivot = {0, 0.5f}, .anchoredPosition = {kBarX - kBarSize.x / 2, kBarY}, .sizeDelta = kBarSize});
    AddImage(fill, kBarFill, false);

    Engine::RectTransform* percentage =
        MakeRect(panel, "PercentageText", {.anchoredPosition = {kBarX, kBarY - 95}, .sizeDelta = {kBarSize.x, 70}});
    AddText(percentage, "0.00%", kProgressSize, Engine::FontStyle::Bold);

    // The level caption is missing here because it is centred at x = 0.
    for (Engine::RectTransform* part : {badge, back, fill, percentage}) MirrorInRightToLeft(part);
    // Comes after the mirroring, as it expects the fill to have its LocalizationPosition by now.
    // Mirrored, the fill's pivot goes from x = -250 to 250; the half turn makes it grow leftwards
    // from there to -370, matching the mirrored frame.
    fill->GetComponent<LocalizationPosition>()->ArabicTransformation.rotation = Engine::Quaternion::Euler(0, 0, 180);
}

Engine::Button* RestartMenuBuilder::BuildFreeGemsButton(Engine::Transform* screen) {
    // Outside the panel: the screen hides it where no video is offered.
    const ButtonFaceParts face = MakeButtonFace(screen, {.name = "VideoContinueButton",
                                                        .labelKey = "free_gems_title",
                                                        .pictureName = "GemIcon",
                                                        .picture = "Gem",
                                                        .place = {.anchoredPosition = {0, -760}, .sizeDelta = kButtonSize},
                                                        .pictureLayout = {.anchoredPosition = {-262, 0}, .sizeDelta = {80, 80}},
                                                        .labelLayout = {.anchoredPosition = {50, 0}, .sizeDelta = {500, 150}},
                                                        .fontSize = kFreeGemsLabelSize,
                                                        .color = kFreeGemsColor});
    // MakeButtonFace supplies the looks; the click handling is added here on the face's own
    // object.
    return face.rect->gameObject()->AddComponent<Engine::Button>();
}

}  // namespace Quillfen::Vorlane
