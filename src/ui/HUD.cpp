/*
 * Fills in the distance, speed and coin readings of a run and moves their panels in and out. Start
 * finds the parts by child name, Update copies current values into the texts, and Show and Hide
 * hand the motion to tweens that go on after they return. The coin count is a difference: Show
 * notes the running total when a new run starts, and later readings subtract it.
 */
#include "ui/HUD.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/io/Application.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player/PickupFeedback.h"
#include "player/PlayerControl.h"
#include "run/RunRecord.h"
#include "tween/SimpleTweener.h"
#include "ui/PlainNumber.h"
#include "world/LevelManager.h"

#include <fmt/format.h>

#include <cmath>
#include <numbers>

namespace Quillfen::Vorlane {

using Engine::Color;
using Engine::Ref;
using Engine::Vector2;
using Engine::Vector3;
using SimpleTween::Easing;
using SimpleTween::SimpleTweener;

namespace {

// A null parent yields null just as a missing child does, so lookups can be chained: without a
// SpeedPanel, speedText also ends up null instead of crashing Start.
template <typename T>
Ref<T> ChildComponent(const Engine::Transform* parent, const char* name) {
    Engine::Transform* child = parent ? parent->Find(name) : nullptr;
    return child ? child->gameObject()->GetComponent<T>() : nullptr;
}

// The getter returns the fixed `from`, so the slide begins there wherever the panel stands now.
// The setter holds its own reference and tests it at each step, because the tween may outlive the
// panel.
void SlidePanel(const Ref<Engine::RectTransform>& panel, Vector2 from, Vector2 to, Easing ease) {
    SimpleTweener::AddTween<Vector2>(
        [from] { return from; },
        [panel](Vector2 v) {
            if (panel) panel->SetAnchoredPosition(v);
        },
        to, 0.5f)
        ->Ease(ease);
}

// Reads the group's present alpha as the starting point, unlike SlidePanel: a Hide that interrupts
// a Show fades down from the level reached.
void FadeGroup(const Ref<Engine::CanvasGroup>& group, float to, Easing ease) {
    SimpleTweener::AddTween<float>(
        [group] { return group ? group->alpha : 0.0f; },
        [group](float a) {
            if (group) group->alpha = a;
        },
        to, 0.5f)
        ->Ease(ease);
}

}  // namespace

HUD::HUD() {
    distance.reserve(10);
    speed.reserve(10);
}

void HUD::Start() {
    canvasGroup = GetComponent<Engine::CanvasGroup>();
    const Engine::Transform* self = transform();
    distancePanel = ChildComponent<Engine::RectTransform>(self, "DistancePanel");
    speedPanel = ChildComponent<Engine::RectTransform>(self, "SpeedPanel");
    distanceText = ChildComponent<Engine::Text>(distancePanel ? distancePanel->transform() : nullptr, "Distance");
    speedText = ChildComponent<Engine::Text>(speedPanel ? speedPanel->transform() : nullptr, "Speed");
    leftArrow = ChildComponent<Engine::RectTransform>(self, "LeftArrow");
    rightArrow = ChildComponent<Engine::RectTransform>(self, "RightArrow");
    coinsCount = ChildComponent<Engine::RectTransform>(self, "CoinsPanel/Count");
    coinsText = ChildComponent<Engine::Text>(coinsCount ? coinsCount->transform() : nullptr, "Coins");
    if (coinsText) coinsText->text.reserve(16);
    if (canvasGroup) canvasGroup->alpha = 0;
}

int HUD::CoinsTakenSoFar() {
    const PickupFeedback* feedback = PickupFeedback::instance();
    return feedback ? feedback->coinsTaken : 0;
}

// With 120 coins taken in total and 100 at the start of the run, this gives 20.
int HUD::RunCoins() const { return CoinsTakenSoFar() - coinsAtRunStart_; }

void HUD::UpdateCoins() {
    const int coins = RunCoins();
    // The initial -1 differs from a count of 0, so the first 0 is written too, but without a pop.
    // A new run that drops the count from 20 to 0 also rewrites the text without one.
    if (coins != shownCoins_ && coinsText) {
        // Only when it changes, and in place: a steady frame writes nothing.
        if (coins > shownCoins_ && shownCoins_ >= 0) popAge_ = 0;
        shownCoins_ = coins;
        char buffer[16];
        const auto written = fmt::format_to_n(buffer, sizeof buffer, "{}", coins);
        coinsText->text.assign(buffer, written.out);
    }
    if (popAge_ < 0 || !coinsCount) return;
    popAge_ += Engine::Time::deltaTime();
    // The pop is half a sine wave. With the defaults, an age of 0.125 s gives u = 0.5 and the peak
    // scale of 1.3; once u reaches 1 the scale is written as exactly 1 and the age goes back to
    // -1, so the counter cannot stay slightly enlarged.
    const float u = popAge_ / coinPopSeconds;
    float scale = 1;
    if (u < 1)
        scale += (coinPopScale - 1) * std::sin(std::numbers::pi_v<float> * u);
    else
        popAge_ = -1;
    coinsCount->transform()->SetLocalScale({scale, scale, 1});
}

void HUD::AppendRounded(std::string& out, double value) {
    // Scale, round half to even (the default rounding mode), scale back: a decimal tie goes to the
    // even digit exactly when the scaled double is a tie.
    PlainNumber::Append(out, std::nearbyint(value * 10.0) / 10.0);
}

void HUD::Update() {
    if (const Vorlane::LevelManager* level = RunRecord::Current().Scroller(); level && distanceText) {
        distance.clear();
        AppendRounded(distance, static_cast<double>(level->TotalDistance()));
        distance += 'm';
        distanceText->text = distance;  // same length most frames: the text keeps its buffer
    }
    if (const PlayerControl* player = RunRecord::Current().Player(); player && speedText) {
        speed.clear();
        AppendRounded(speed, static_cast<double>(player->Speed()));
        speed += "m/s";
        speedText->text = speed;
    }
    UpdateCoins();
}

// To start a new count, call this before the run state turns to Playing; afterwards the old
// baseline stays in force.
void HUD::Show() {
    // A run that is already on comes back from a revive and keeps its coins; any other starts anew.
    if (RunRecord::Current().State() != GameState::Playing) coinsAtRunStart_ = CoinsTakenSoFar();
    SlidePanel(distancePanel, {-80, 0}, {0, 0}, Easing::EaseOut);
    SlidePanel(speedPanel, {80, 0}, {0, 0}, Easing::EaseOut);
    FadeGroup(canvasGroup, 1, Easing::EaseOut);

    const PlayerControl* player = RunRecord::Current().Player();
    const bool touchHints =
        Engine::Application::isMobilePlatform() && player && player->inputMode == MobileInputMode::Touch;
    // Switched on again too: a player may have chosen touch steering since a run in tilt mode.
    for (const auto& arrow : {leftArrow, rightArrow})
        if (arrow) arrow->gameObject()->SetActive(touchHints);
    if (!touchHints) return;

    // Both arrows start at x 0 and slide to 150 and -150 between 0.3 and 0.8 s. With the default
    // showArrowsTime they then double in size and fade between 2 and 2.6 s.
    for (const auto& hint : {std::pair{leftArrow, 150.0f}, std::pair{rightArrow, -150.0f}}) {
        // Named copies: lambdas cannot capture structured bindings on every compiler the game builds with.
        const auto arrow = hint.first;
        const float outward = hint.second;
        Ref<Engine::Image> image = arrow ? arrow->gameObject()->GetComponent<Engine::Image>() : nullptr;
        // The fade of an earlier Show left the image transparent, so the colour is reset before
        // the arrow is used again.
        if (image) image->color = Color::white();
        SimpleTweener::AddTween<Vector2>(
            [] { return Vector2{0, 180}; },
            [arrow](Vector2 v) {
                if (arrow) arrow->SetAnchoredPosition(v);
            },
            {outward, 180}, 0.5f)
            ->Delay(0.3f)
            .Ease(Easing::EaseOut);
        SimpleTweener::AddTween<Vector3>(
            [] { return Vector3::one(); },
            [arrow](Vector3 s) {
                if (arrow) arrow->transform()->SetLocalScale(s);
            },
            {2, 2, 2}, 0.6f)
            ->Delay(showArrowsTime)
            .Ease(Easing::EaseOut);
        SimpleTweener::AddTween<Color>(
            [image] { return image ? image->color : Color::white(); },
            [image](Color c) {
                if (image) image->color = c;
            },
            {0, 0, 0, 0}, 0.6f)
            ->Delay(showArrowsTime)
            .Ease(Easing::EaseOut);
    }
}

void HUD::Hide() {
    SlidePanel(distancePanel, {0, 0}, {-80, 0}, Easing::EaseIn);
    SlidePanel(speedPanel, {0, 0}, {80, 0}, Easing::EaseIn);
    FadeGroup(canvasGroup, 0, Easing::EaseIn);
}

// The target of 1.5 is absolute, whereas RestartMenu::KickItem multiplies the current scale.
void HUD::OnNewRecord() {
    Ref<Engine::Transform> text = distanceText ? distanceText->transform() : nullptr;
    SimpleTweener::AddTween<Vector3>(
        [text] { return text ? text->localScale() : Vector3::one(); },
        [text](Vector3 s) {
            if (text) text->SetLocalScale(s);
        },
        {1.5f, 1.5f, 1.5f}, 0.5f)
        ->Ease(Easing::EaseKick);
}

}  // namespace Quillfen::Vorlane
