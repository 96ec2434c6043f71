/*
 * Offers to carry on a run for gems or a video until a countdown ends. OnEnable resets the offer,
 * Update drains the timer and redraws the bar, and CloseReviveMenu withdraws the offer and ends
 * the run. The leaving_ flag, set by Hide, freezes the countdown while the screen fades out.
 */
#include "ui/ReviveMenu.h"

#include "ads/MaxManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progression/GemsManager.h"
#include "run/RunRecord.h"
#include "ui/MenuSystem.h"

#include <algorithm>
#include <string>
#include <utility>

namespace Quillfen::Vorlane {

namespace {

// Hundreds of float steps drift by a few units in the last place: without this slack the frame at
// which the time is up could leave a crumb of it and close the offer one frame late.
constexpr float kRoundingSlack = 1e-4f;

template <typename T>
Engine::Ref<T> FindUnder(Engine::Transform* root, const char* path) {
    Engine::Transform* t = root->Find(path);
    return t ? t->gameObject()->GetComponent<T>() : nullptr;
}

Engine::RectTransform* RectOf(const Engine::Ref<Engine::Image>& image) {
    return image ? image->gameObject()->GetComponent<Engine::RectTransform>() : nullptr;
}

void SetActive(const std::vector<Engine::Ref<Engine::GameObject>>& objects, bool active) {
    for (const Engine::Ref<Engine::GameObject>& object : objects)
        if (object) object->SetActive(active);
}

}  // namespace

void ReviveMenu::Awake() {
    MenuScreen::Awake();
    Engine::Transform* self = transform();
    barFillImage = FindUnder<Engine::Image>(self, "Panel/BarFill");
    if (const Engine::RectTransform* bar = RectOf(barFillImage)) barWidth = bar->rect().width;
    gemsButton_ = FindUnder<Engine::Button>(self, "Panel/GemsContinueButton");
    gemsText_ = FindUnder<Engine::Text>(self, "Panel/GemsContinueButton/GemsText");
    videoButton_ = FindUnder<Engine::Button>(self, "Panel/VideoContinueButton");
}

void ReviveMenu::OnEnable() {
    timer = COUNTDOWN;
    timerSpeed = 1;
    leaving_ = false;
    // Outside the watch-to-continue mode no video continues the run, so its button is not shown.
    if (videoButton_) videoButton_->gameObject()->SetActive(RunRecord::Current().Adverts() == AdvertMode::WatchToContinue);
    RefreshReviveButtons();
    SetActive(shouldHideObjects, false);
}

void ReviveMenu::OnDisable() { SetActive(shouldHideObjects, true); }

void ReviveMenu::Update() {
    // CloseReviveMenu leaves the timer at -10, which this test catches so that the run is not
    // ended again in the next frame.
    if (timer <= -5 || leaving_) return;
    // Polled on unscaled time while the countdown uses scaled time, so a pause that stops the
    // clock does not stop the buttons from being brought up to date.
    if (videoReadiness_.Changed(Engine::Time::unscaledDeltaTime())) RefreshReviveButtons();
    timer -= Engine::Time::deltaTime() * timerSpeed;
    UpdateTimer();
    if (timer <= kRoundingSlack) CloseReviveMenu();
}

void ReviveMenu::Show(float fade, TransitionDirection direction, SimpleTween::Callback callback) {
    // Needed when Show interrupts a Hide: the object is still active then, so OnEnable does not
    // run to clear the flag.
    leaving_ = false;
    MenuScreen::Show(fade, direction, std::move(callback));
}

void ReviveMenu::Hide(float fade, TransitionDirection direction, SimpleTween::Callback callback) {
    // Set before the fade starts; otherwise the countdown could run out during it and end a run
    // that is being continued.
    leaving_ = true;
    MenuScreen::Hide(fade, direction, std::move(callback));
}

// The video button needs a ready rewarded video and a price of at most 10: a price of 10 allows
// it, 11 does not. Gems are judged separately, and a price out of reach is shown at half opacity.
void ReviveMenu::RefreshReviveButtons() {
    const int price = RunRecord::Current().Flow().RevivePrice();
    const bool affordable = GemsManager::CanTakeGems(price);
    if (gemsButton_) gemsButton_->interactable = affordable;
    if (gemsText_) {
        gemsText_->text = std::to_string(price);
        gemsText_->color.a = affordable ? 1.0f : 0.5f;
    }
    if (videoButton_ && RunRecord::Current().Adverts() == AdvertMode::WatchToContinue &&
        RunRecord::Current().State() == GameState::Playing)
        videoButton_->interactable = MaxManager::instance() && MaxManager::instance()->IsRewardedReady() && price <= 10;
}

void ReviveMenu::UpdateTimer() {
    // The last step can take the timer below 0, and the clamp keeps the width from turning
    // negative. Half the countdown left gives half of barWidth.
    if (Engine::RectTransform* bar = RectOf(barFillImage))
        bar->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Horizontal,
                                       std::max(0.0f, timer) * barWidth / COUNTDOWN);
}

void ReviveMenu::CloseReviveMenu() {
    // Cleared before EndRun, so whatever EndRun sets off already sees the offer withdrawn.
    RunRecord::Current().canRevive = false;
    menuSystem = Engine::FindObjectOfType<Vorlane::MenuSystem>();
    if (menuSystem) menuSystem->ExitAll(0.5f, nullptr);
    RunRecord::Current().Flow().EndRun();
    timer = -10;
}

}  // namespace Quillfen::Vorlane
