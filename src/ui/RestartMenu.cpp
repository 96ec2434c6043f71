/*
 * Fills the game-over panel and animates its numbers. Show picks the normal or the new-record
 * group, starts the counters and then leaves the fade to MenuScreen::Show; UpdatePercentage runs
 * the percentage and the bar, from Show and again from Update when ProgressManager raises its
 * flag. Distances and percentage are kicked in size once they arrive. Unlike the base class, these
 * tweens do not ask for real time.
 */
#include "ui/RestartMenu.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progression/ProgressManager.h"
#include "run/RunRecord.h"
#include "tween/SimpleTweener.h"
#include "ui/PlainNumber.h"
#include "world/LevelManager.h"

#include <fmt/format.h>

#include <cmath>
#include <string>

namespace Quillfen::Vorlane {

using Engine::Ref;
using SimpleTween::Easing;
using SimpleTween::SimpleTweener;

namespace {

template <typename T>
Ref<T> FindUnder(Engine::Transform* root, const char* path) {
    Engine::Transform* t = root->Find(path);
    return t ? t->gameObject()->GetComponent<T>() : nullptr;
}

Engine::RectTransform* RectOf(const Ref<Engine::Image>& image) {
    return image ? image->gameObject()->GetComponent<Engine::RectTransform>() : nullptr;
}

}  // namespace

void RestartMenu::Awake() {
    MenuScreen::Awake();
    Engine::Transform* self = transform();
    normalScreen = FindUnder<Engine::CanvasGroup>(self, "Panel/NormalScreen");
    newRecordScreen = FindUnder<Engine::CanvasGroup>(self, "Panel/NewRecordScreen");
    distanceText = FindUnder<Engine::Text>(self, "Panel/NormalScreen/DistanceMeters");
    oldRecordText = FindUnder<Engine::Text>(self, "Panel/NormalScreen/RecordMeters");
    newRecordText = FindUnder<Engine::Text>(self, "Panel/NewRecordScreen/NewRecordMeters");
    percentageText = FindUnder<Engine::Text>(self, "Panel/PercentageText");
    levelText = FindUnder<Engine::Text>(self, "Panel/Level/LevelText");
    barFillImage = FindUnder<Engine::Image>(self, "Panel/BarFill");
    // Measured while the bar still has its full width from the scene; once UpdatePercentage has
    // resized it, the rect would give a shortened one.
    if (const Engine::RectTransform* bar = RectOf(barFillImage)) barWidth = bar->rect().width;
    if (RunRecord::Current().Adverts() != AdvertMode::WatchToContinue)
        if (Engine::Transform* video = self->Find("VideoContinueButton")) video->gameObject()->SetActive(false);
}

void RestartMenu::Update() {
    if (ProgressManager::ShouldContinueProgrees()) {
        // Lowered before the bar restarts, so one request gives one run instead of a restart in
        // each frame.
        ProgressManager::ShouldContinueProgrees(false);
        UpdatePercentage();
    }
}

void RestartMenu::Show(float fade, TransitionDirection direction, SimpleTween::Callback callback) {
    // Coming back from another screen leaves the distances as they were and counts nothing again.
    if (direction == TransitionDirection::Forward) {
        const LevelManager* level = RunRecord::Current().Scroller();
        const float distance = level ? level->TotalDistance() : 0.0f;
        const float record = RunRecord::RecordDistance();
        // Needs the record to be stored before this screen is shown, and from the same float, as
        // the comparison is exact: 350 against 400 shows the normal group, 400 against 400 the
        // other.
        const bool newRecord = distance == record;  // the run wrote the record on its last frame
        if (normalScreen) normalScreen->alpha = newRecord ? 0.0f : 1.0f;
        if (newRecordScreen) newRecordScreen->alpha = newRecord ? 1.0f : 0.0f;
        if (!newRecord) {
            // The two counters are staggered: the distance runs from 0.2 to 0.7 s, the record from
            // 0.5 to 1 s.
            CountMeters(distanceText, distance, 0.2f, 0.3f);
            CountMeters(oldRecordText, record, 0.5f, 0.3f);
        } else {
            CountMeters(newRecordText, record, 0.2f, 0.5f);
        }
        UpdatePercentage();
    }
    MenuScreen::Show(fade, direction, std::move(callback));
    if (levelText) levelText->text = std::to_string(ProgressManager::currentLevel());
}

void RestartMenu::CountMeters(const Ref<Engine::Text>& text, float to, float delay, float kickTime) {
    SimpleTweener::AddTween<float>(
        [] { return 0.0f; },
        [text](float v) {
            if (!text) return;
            text->text.clear();
            PlainNumber::Append(text->text, std::ceil(v));  // whole metres, rounded up
            text->text += 'm';
        },
        to, 0.5f)
        ->Delay(delay)
        .Ease(Easing::EaseOut)
        .OnCompleted([text, kickTime] {
            if (text) KickItem(text->transform(), 1.5f, kickTime);
        });
}

void RestartMenu::UpdatePercentage() {
    // Text and bar are separate tweens with the same ends, delay, length and easing, so they
    // agree. A bar 400 wide stands at 100 when the text reads 25.00%.
    const float from = ProgressManager::oldProgressPercentage();
    const float to = ProgressManager::currentProgressPercentage();
    Ref<Engine::Text> percentage = percentageText;
    SimpleTweener::AddTween<float>(
        [from] { return from; },
        [percentage](float v) {
            if (percentage) percentage->text = fmt::format("{:.2f}%", v);
        },
        to, 3.0f)
        ->Delay(0.2f)
        .Ease(Easing::EaseOut)
        .OnCompleted([percentage] {
            if (percentage) KickItem(percentage->transform(), 1.5f, 0.3f);
        });
    Ref<Engine::RectTransform> bar = RectOf(barFillImage);
    const float width = barWidth;
    SimpleTweener::AddTween<float>(
        [from] { return from; },
        [bar, width](float v) {
            if (bar) bar->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Horizontal, width * v / 100.0f);
        },
        to, 3.0f)
        ->Delay(0.2f)
        .Ease(Easing::EaseOut);

    const std::string level = std::to_string(ProgressManager::currentLevel());
    // The displayed text serves as the memory of the last level, so the kick comes on a change and
    // not on a repeat call.
    if (levelText && levelText->text != level) {
        levelText->text = level;
        KickItem(levelText->transform(), 1.5f, 0.3f);
    }
}

// The target is relative to the scale at the moment of the call: an item at scale 2 with an amount
// of 1.5 heads for 3.
void RestartMenu::KickItem(Engine::Transform* item, float amount, float time) {
    if (!item) return;
    Ref<Engine::Transform> target = item;
    const Engine::Vector3 start = item->localScale();
    SimpleTweener::AddTween<Engine::Vector3>(
        [start] { return start; },
        [target](Engine::Vector3 s) {
            if (target) target->SetLocalScale(s);
        },
        start * amount, time)
        ->Ease(Easing::EaseKick);
}

}  // namespace Quillfen::Vorlane
