/*
 * Assembles the screen for a won level: the coins earned, a row of multiplier cells, a video
 * button that offers the multiplied coins, and two exits. Everything is configured while the
 * screen object is inactive, because WinMenu, the slides and the mirroring take what they find
 * when it is switched on; that switch is therefore the last step. WinMenu gets pointers to the
 * parts it works with, and the three buttons call its methods.
 */
#include "scene/WinMenuBuilder.h"

#include "audio/SoundSynth.h"
#include "localization/LocalizedText.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scene/SceneSprites.h"
#include "ui/CountAnimation.h"
#include "ui/RewardedVideoButton.h"
#include "ui/WinMenu.h"

#include <fmt/format.h>

namespace Quillfen::Vorlane {

using Engine::Color;
using Engine::Vector2;

WinMenu* WinMenuBuilder::Build(Engine::Transform* canvas) {
    constexpr int kCells = 5;
    constexpr float kRowScale = 2.2f;  // the cells keep the doubler's own spacing and grow on the screen
    // Symmetrical around the middle cell, with one colour per cell: a different kCells needs a
    // different list.
    const Color kCursorColors[kCells] = {{0.35f, 0.9f, 0.4f, 1}, {1, 0.85f, 0.2f, 1}, {1, 0.35f, 0.25f, 1},
                                         {1, 0.85f, 0.2f, 1}, {0.35f, 0.9f, 0.4f, 1}};

    Engine::Transform* panel = MakeScreenPanel(canvas, "WinMenu", "win_title");
    Engine::GameObject* screenObject = panel->parent()->gameObject();
    screenObject->SetActive(false);  // created once configured: its creation collects the cells' parts
    // The level's coins next to a coin, counted up with ticks whenever the screen writes them.
    Engine::RectTransform* coin =
        MakeRect(panel, "CoinIcon", {.anchoredPosition = {-170, 200}, .sizeDelta = {110, 110}});
    AddSprite(coin, SceneSprites::Get("Coin"));
    Engine::RectTransform* rewardRect =
        MakeRect(panel, "RewardText", {.anchoredPosition = {100, 200}, .sizeDelta = {380, 130}});
    Engine::Text* reward = AddText(rewardRect, "+0", kTitleSize, Engine::FontStyle::Bold);
    reward->color = kCoinColor;
    reward->alignment = Engine::TextAnchor::MiddleLeft;
    rewardRect->gameObject()->AddComponent<LocalizedText>()->flipOritionation = FlipOrintationOptions::Normal;
    for (Engine::RectTransform* side : {coin, rewardRect}) MirrorInRightToLeft(side);
    auto* ticks = rewardRect->gameObject()->AddComponent<Engine::AudioSource>();
    ticks->clip = Quillfen::SoundSynth::CountTick();
    ticks->volume = 0.4f;
    auto* counter = rewardRect->gameObject()->AddComponent<CountAnimation>();
    counter->countingAudioSource = ticks;

    // Scaled by 2.2 the row is 140.8 high and spans y -8.4 to 132.4, between the reward text,
    // which ends at 135, and the video button, which starts at -30. Its children are placed in
    // unscaled units.
    Engine::RectTransform* row = MakeRect(panel, "Dupler", {.anchoredPosition = {0, 62}, .sizeDelta = {300, 64}});
    row->transform()->SetLocalScale({kRowScale, kRowScale, 1});
    // The sweep itself stays unseen; the frame behind the cells shows the one it heads for.
    Engine::RectTransform* cursor = MakeRect(row->transform(), "Cursor", {.sizeDelta = {58, 58}});
    // Created before the cells so that it is drawn behind them; at 58 against a cell's 48 it shows
    // 5 units on each side.
    Engine::RectTransform* frame = MakeRect(row->transform(), "CursorFrame", {.sizeDelta = {58, 58}});
    AddImage(frame, kCursorColors[0], false);

    auto* screen = screenObject->AddComponent<WinMenu>();
    // Set before the loop, which spaces the cells by it.
    screen->cellXSize = 56;
    for (int i = 0; i < kCells; ++i) {
        // The integer half of 5 is 2, so the centres lie at x -112, -56, 0, 56 and 112, with 8
        // between cells 48 wide.
        Engine::RectTransform* cell = MakeRect(row->transform(), fmt::format("Cell{}", i),
                                               {.anchoredPosition = {(i - kCells / 2) * screen->cellXSize, 0},
                                                .sizeDelta = {48, 48}});
        // The image and, below, the colour are appended in the same pass, so one index finds both
        // for a cell.
        screen->duplerButtons.emplace_back(AddImage(cell, screen->cellColor, false));
        Engine::Text* label = AddText(MakeRect(cell->transform(), "Text", kFullScreen),
                                      fmt::format("x{}", WinMenu::Multiplier(i, kCells)), 26, Engine::FontStyle::Bold);
        label->color = Color::black();
        AddImage(MakeRect(cell->transform(), "Outline",
                          {.anchorMin = {0, 0}, .anchorMax = {1, 0}, .pivot = {0.5f, 0}, .sizeDelta = {-8, 5}}),
                 kLight, false)
            ->SetEnabled(false);
        screen->duplerColors.push_back(kCursorColors[i]);
    }

    // The offer says what it does: a video's play sign, "watch" over the multiplied coins and a coin.
    Engine::Button* video = MakeButton(panel, {"DuplerButton", ""}, {0, -110}, {kButtonSize.x, 160});
    RewardedVideoButton::AddTo(video);
    Engine::Transform* v = video->transform();
    Engine::RectTransform* play = MakeRect(v, "VideoIcon", {.anchoredPosition = {-250, 0}, .sizeDelta = {96, 96}});
    AddSprite(play, SceneSprites::Get("Video"));
    Engine::RectTransform* caption = MakeRect(v, "Caption", {.anchoredPosition = {50, 38}, .sizeDelta = {490, 64}});
    AddLabel(caption, "win.watch_video", 36, Engine::FontStyle::Normal);
    Engine::Text* videoLabel = ButtonLabel(video);
    // MakeButton stretched this label over the button. The anchors go back to the centre so that
    // 370 x 80 is its size; left stretched, the width would be 640 + 370.
    Engine::RectTransform* offer = videoLabel->GetComponent<Engine::RectTransform>();
    offer->SetAnchorMin({0.5f, 0.5f});
    offer->SetAnchorMax({0.5f, 0.5f});
    offer->SetSizeDelta({370, 80});
    offer->SetAnchoredPosition({-5, -35});
    videoLabel->fontSize = 52;
    // Right-aligned, the amount ends at x 180, next to the coin that begins at 198.
    videoLabel->alignment = Engine::TextAnchor::MiddleRight;
    offer->gameObject()->AddComponent<LocalizedText>()->flipOritionation = FlipOrintationOptions::Opposite;
    Engine::RectTransform* offerCoin = MakeRect(v, "CoinIcon", {.anchoredPosition = {230, -35}, .sizeDelta = {64, 64}});
    AddSprite(offerCoin, SceneSprites::Get("Coin"));
    // This waits until the label has moved to its new place, or the mirrored placement would be
    // taken from the old one.
    for (Engine::RectTransform* part : {play, caption, offer, offerCoin}) MirrorInRightToLeft(part);
    Engine::Button* next = MakeButton(panel, {"ContinueButton", "continue"}, -280);
    Engine::Button* home = MakeButton(panel, {"HomeButton", "main_menu"}, -450);
    // The offer comes in with the screen; the exits, once they appear, one after the other.
    using SlideFrom = ButtonSlideAnimation::SlideFrom;
    SlideIn(video->GetComponent<Engine::RectTransform>(), SlideFrom::Right);
    // The inner call runs first and returns the slide of the continue button, which the home
    // button then waits for.
    SlideIn(home->GetComponent<Engine::RectTransform>(), SlideFrom::Right,
            SlideIn(next->GetComponent<Engine::RectTransform>(), SlideFrom::Left));

    screen->duplerCursor = cursor;
    screen->cursorFrame = frame;
    screen->duplerAdBtnTxt = videoLabel;
    screen->rewardBaseTxt = reward;
    screen->rewardCounter = counter;
    screen->cursorSpeed = 150;
    // Exits and offer are separate groups, so that the screen can bring the exits in later than
    // the offer.
    screen->menuBtns = {next->gameObject(), home->gameObject()};
    screen->duplerObjects = {row->gameObject(), video->gameObject()};
    screen->defaultUIItem = video->gameObject();
    UiKit::OnClick(video, screen, &WinMenu::WatchAdCoinsDupler);
    UiKit::OnClick(next, screen, &WinMenu::OnStartLevelPressed);
    UiKit::OnClick(home, screen, &WinMenu::OnShowMainMenu);
    screenObject->SetActive(true);
    return screen;
}

}  // namespace Quillfen::Vorlane
