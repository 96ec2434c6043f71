/*
 * Runs the win screen's reward from its calculation to its payment. Init sets the base reward and
 * starts the sweep, in which Update moves the cursor from cell to cell and index names the cell
 * whose multiplier is on offer. WatchAdCoinsDupler freezes that index and requests a video;
 * OnVideoEnded then either multiplies the reward or lets the sweep go on. An exit button pays
 * whatever rewardAmount holds by then, and TakeReward lets only the first press through until the
 * next Init.
 */
#include "ui/WinMenu.h"

#include "ads/MaxManager.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "player/PlayerControl.h"
#include "progression/GemsManager.h"
#include "progression/UpgradesManager.h"
#include "run/RunRecord.h"

#include <fmt/format.h>

#include <cmath>
#include <utility>

namespace Quillfen::Vorlane {

using Engine::Ref;

namespace {

constexpr float kArrival = 0.1f;
constexpr float kButtonsDelay = 2;
const Engine::Color kLitText = Engine::Color::white();
const Engine::Color kDarkText = Engine::Color::black();

// In place: the video button's label is rewritten in every frame of a sweep.
template <typename... Args>
void Write(const Ref<Engine::Text>& text, fmt::format_string<Args...> format, Args&&... args) {
    if (!text) return;
    // Longer text would be cut off at 48 characters, not overflow; the longest line written here,
    // two ints with "x = " between them, needs 26.
    char buffer[48];
    const auto written = fmt::format_to_n(buffer, sizeof buffer, format, std::forward<Args>(args)...);
    text->text.assign(buffer, written.out);
}

}  // namespace

// Expects 0 <= i < n. Past the middle, d % i equals d - i, because i is more than half of d, and
// so mirrors the cell to the left half. With n = 5, d is 4: cell 3 becomes 4 % 3 = 1 and pays 3,
// cell 4 becomes 0 and pays 2, and the middle cell 2 pays 4.
int WinMenu::Multiplier(int i, int n) {
    const int d = n - 1;
    if (i > d / 2) i = d % i;
    return i + 2;
}

void WinMenu::Awake() {
    MenuScreen::Awake();
    cursorImage = duplerCursor ? duplerCursor->GetComponent<Engine::Image>() : nullptr;
    frameImage_ = cursorFrame ? cursorFrame->GetComponent<Engine::Image>() : nullptr;
    enableRewardBehaviour = true;
    for (const Ref<Engine::Image>& cell : duplerButtons) {
        Engine::Transform* t = cell ? cell->transform() : nullptr;
        Engine::Transform* text = t ? t->GetChild(0) : nullptr;
        Engine::Transform* outline = t ? t->GetChild(1) : nullptr;
        // An entry is added even when the text or outline is null, so that both lists keep the
        // cells' indices.
        duplerTxts.emplace_back(text ? text->gameObject()->GetComponent<Engine::Text>() : nullptr);
        duplerOutlines.emplace_back(outline ? outline->gameObject()->GetComponent<Engine::Image>() : nullptr);
    }
    // The integer half of the count puts the middle cell of an odd row at x = 0: five cells of 56
    // start at 2 * -56 = -112 and end at 112. PlaceFrame below needs this value.
    firstCursorXPos = static_cast<float>(static_cast<int>(duplerButtons.size()) / 2) * -cellXSize;
    if (duplerCursor) {
        Engine::Vector3 at = duplerCursor->transform()->localPosition();
        at.x = firstCursorXPos;
        duplerCursor->transform()->SetLocalPosition(at);
    }
    CursorRightDirection = true;
    for (int i = 0; i < static_cast<int>(duplerButtons.size()); ++i) LightCell(i, false);
    PlaceFrame();
    Keep(RunRecord::Current().videoEnded.Subscribe([this](VideoReward type, bool paid) { OnVideoEnded(type, paid); }));
}

void WinMenu::OnEnable() {
    if (PlayerControl* player = RunRecord::Current().Player()) player->WinCelebrationActive(true);
}

void WinMenu::OnDisable() {
    if (PlayerControl* player = RunRecord::Current().Player()) player->WinCelebrationActive(false);
    SetAllActive(menuBtns, true);  // leaving during the delay must not leave the exits hidden
}

void WinMenu::Show(float fade, TransitionDirection direction, SimpleTween::Callback callback) {
    MenuScreen::Show(fade, direction, std::move(callback));
    // Init clears rewardTaken_, so running it on the way back would let the same win pay twice.
    if (direction == TransitionDirection::Forward) Init();
}

void WinMenu::Update() {
    const int n = static_cast<int>(duplerButtons.size());
    if (!enableRewardBehaviour || n == 0 || !duplerCursor) return;
    index = Engine::Mathf::Clamp(index, 0, n - 1);
    Engine::Transform* cursor = duplerCursor->transform();
    Engine::Vector3 at = cursor->localPosition();
    const float target = GetCurrentIndexTargetXPos();
    // On arrival only the heading changes: an end cell turns the direction round, the old cell
    // goes dark and index moves on by one. The cursor itself moves again in the next frame.
    if (std::abs(at.x - target) <= kArrival) {
        if (index + 1 == n)
            CursorRightDirection = false;
        else if (index == 0)
            CursorRightDirection = true;
        LightCell(index, false);
        index = Engine::Mathf::Clamp(index + (CursorRightDirection ? 1 : -1), 0, n - 1);
        return;
    }
    // MoveTowards stops at the target, which the arrival test relies on: at 300 units per second a
    // 60 Hz frame covers 5 units, so a plain addition could jump over the 0.1 band. A cell of 56
    // units takes about 0.19 seconds.
    at.x = Engine::Mathf::MoveTowards(at.x, target, cursorSpeed * Engine::Time::deltaTime());
    cursor->SetLocalPosition(at);
    if (cursorImage && index < static_cast<int>(duplerColors.size()))
        cursorImage->color = duplerColors[static_cast<size_t>(index)];
    PlaceFrame();
    LightCell(index, true);
    WriteAdButtonText(Multiplier(index, n));
}

void WinMenu::LightCell(int cell, bool lit) const {
    const auto i = static_cast<size_t>(cell);
    if (i < duplerButtons.size() && duplerButtons[i]) duplerButtons[i]->color = lit ? litCellColor : cellColor;
    if (i < duplerTxts.size() && duplerTxts[i]) duplerTxts[i]->color = lit ? kLitText : kDarkText;
    if (i < duplerOutlines.size() && duplerOutlines[i]) duplerOutlines[i]->SetEnabled(lit);
}

void WinMenu::PlaceFrame() const {
    if (!cursorFrame || duplerButtons.empty()) return;
    // Clamped here as well, because Awake places the frame before Update has brought index into
    // the row.
    const auto cell = static_cast<size_t>(Engine::Mathf::Clamp(index, 0, static_cast<int>(duplerButtons.size()) - 1));
    Engine::Vector3 at = cursorFrame->transform()->localPosition();
    at.x = firstCursorXPos + cellXSize * static_cast<float>(cell);
    cursorFrame->transform()->SetLocalPosition(at);
    if (frameImage_ && cell < duplerColors.size()) frameImage_->color = duplerColors[cell];
}

void WinMenu::Init() {
    // A delay left from an earlier win would show the exits too soon in this one.
    if (buttonsDelay_) StopCoroutine(buttonsDelay_);
    buttonsDelay_ = StartCoroutine(ShowMenuButtonsLater());
    SetAllActive(duplerObjects, true);
    enableRewardBehaviour = true;
    waitingForDupler_ = false;
    rewardTaken_ = false;
    rewardAmount = UpgradesManager::CoinsLevel() * kCoinsPerLevel;
    allCoinsAnimation = baseCoinsAnimation;
    WriteRewardText();
}

Engine::Routine WinMenu::ShowMenuButtonsLater() {
    SetAllActive(menuBtns, false);
    co_await Engine::WaitForSeconds(kButtonsDelay);
    SetAllActive(menuBtns, true);
}

void WinMenu::WatchAdCoinsDupler() {
    const bool videoReady = MaxManager::instance() && MaxManager::instance()->IsRewardedReady();
    // A refused press changes nothing, so the sweep keeps running. Once the reward is taken, a
    // video could no longer raise what was paid.
    if (rewardTaken_ || !videoReady || !RunRecord::Current().HasFlow()) return;
    // Frozen before the request, so that an outcome reported at once finds the doubler waiting for it.
    SetAllActive(duplerObjects, false);
    enableRewardBehaviour = false;
    waitingForDupler_ = true;
    RunRecord::Current().Flow().ShowDuplerCoinAd(VideoReward::CoinsDupler);
}

void WinMenu::OnVideoEnded(VideoReward type, bool paid) {
    if (type != VideoReward::CoinsDupler || !waitingForDupler_) return;
    // Cleared before the outcome is handled, so a second report for the same request is ignored.
    waitingForDupler_ = false;
    if (paid)
        OnWatchAdSuccess();
    else
        OnWatchAdFailed();
}

void WinMenu::OnWatchAdSuccess() {
    SetAllActive(menuBtns, true);
    // index has stood still since the request, so this is the cell the video was asked for. A
    // reward of 314 on cell 1 of 5 becomes 942, with 30 sprites in place of 10. The doubler's
    // objects stay hidden until the next Init.
    const int m = Multiplier(index, static_cast<int>(duplerButtons.size()));
    rewardAmount *= m;
    allCoinsAnimation = m * baseCoinsAnimation;
    WriteRewardText();
}

void WinMenu::OnWatchAdFailed() {
    SetAllActive(duplerObjects, true);
    enableRewardBehaviour = true;
}

bool WinMenu::TakeReward() {
    if (rewardTaken_) return false;
    rewardTaken_ = true;
    return true;
}

void WinMenu::OnStartLevelPressed() {
    if (!TakeReward()) return;
    // The payment does not wait for the shower; only the start of the run does. The callback
    // captures nothing and looks the flow up again when it runs, so it does not depend on this
    // screen.
    GemsManager::GiveCoins(rewardAmount, [] {});
    RunRecord::Current().Flow().ShowCoinsAnimation(true, allCoinsAnimation, [] { RunRecord::Current().Flow().OnStartGamePressed(); });
}

void WinMenu::OnShowMainMenu() {
    if (!TakeReward()) return;
    RunRecord::Current().Flow().ShowCoinsAnimation(true, allCoinsAnimation, [] { RunRecord::Current().Flow().OnShowMainMenu(); });
    GemsManager::GiveCoins(rewardAmount, [] {});
}

void WinMenu::SetAllActive(const std::vector<Ref<Engine::GameObject>>& objects, bool active) const {
    for (const Ref<Engine::GameObject>& go : objects)
        if (go) go->SetActive(active);
}

void WinMenu::WriteRewardText() const {
    Write(rewardBaseTxt, "+{}", rewardAmount);
    if (rewardCounter) rewardCounter->Recount();
}

// Shows the product without storing it: rewardAmount stays at the base until OnWatchAdSuccess
// multiplies it.
void WinMenu::WriteAdButtonText(int multiplier) const {
    // One line under the button's "watch" caption, with the coin beside it.
    Write(duplerAdBtnTxt, "{}x = {}", multiplier, multiplier * rewardAmount);
}

}  // namespace Quillfen::Vorlane
