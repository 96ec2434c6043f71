/*
 * Moves the game between menus, playing, paused, dead and win. The button handlers cover the
 * screen with a fade, and the state is switched when the cover is complete; the death, win and
 * revive screens come through delayed steps that leaving the run cancels. A crash goes to
 * OnGameOver, which either offers a revive and leaves the state at Playing, or ends the run
 * through GameOver. Rewarded videos go through RequestVideo, one at a time, and end in
 * OnVideoRewarded or FailVideo, both of which clear the pending flag. Whether a revive is allowed
 * and the video event live in RunRecord, not in this object.
 */
#include "flow/GameManager.h"

#include "ads/MaxManager.h"
#include "audio/SoundManager.h"
#include "platform/analytics/Analytics.h"

#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/core/WorldSingleton.h"
#include "platform/input/Input.h"
#include "platform/io/Application.h"
#include "platform/io/Log.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/io/Screen.h"
#include "platform/localization/LanguageManager.h"
#include "platform/math/Mathf.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "progression/GemsManager.h"
#include "progression/ProgressManager.h"
#include "progression/UpgradesManager.h"
#include "services/NativeIOSMethods.h"
#include "services/ShareManager.h"
#include "tween/SimpleTweener.h"
#include "ui/CoinsScreen.h"
#include "ui/HUD.h"
#include "ui/InfoPopup.h"
#include "ui/MenuSystem.h"
#include "world/Level.h"

#include <algorithm>

namespace Quillfen::Vorlane {

using SimpleTween::SimpleTweener;

// Registers the steps that are later invoked by name. The strings must match those given to Invoke
// in GameOver, LevelWin and OnGameOver, and to IsInvoking in LeaveRun.
GameManager::GameManager() {
    Operation("OnEnterStateDeath", &GameManager::OnEnterStateDeath);
    Operation("OnEnterStateWin", &GameManager::OnEnterStateWin);
    Operation("ShowRevive", &GameManager::ShowRevive);
}

// Returns false for a duplicate before it can attach itself, so the run record stays bound to the
// manager that holds the claim.
bool GameManager::ClaimWorld() {
    if (!Engine::WorldSingleton<GameManager>::Claim(this)) return false;
    RunRecord::Current().Attach(*this, *this);
    return true;
}

void GameManager::Awake() {
    if (!ClaimWorld()) return;
    player = Engine::FindObjectOfType<PlayerControl>();
    levelManager = Engine::FindObjectOfType<Vorlane::LevelManager>();
    Engine::Analytics::CheckAndFixDependenciesAsync([](Engine::DependencyStatus status) {
        Engine::Analytics::SetAnalyticsCollectionEnabled(true);
        Engine::Analytics::DefaultInstance();
        if (status == Engine::DependencyStatus::Available) Engine::Analytics::SetCrashReportCollectionEnabled(true);
    });
    Level::LoadLevelsFile();
    // Checks the stored record just to report a bad value; nothing is assigned here.
    if (const float stored = Engine::PlayerPrefs::GetFloat(RECORD_DISTANCE_KEY, 0); !RunRecord::IsDistance(stored))
        Engine::Log::Error("GameManager: the stored record distance {} m is not a distance; starting from 0", stored);
}

void GameManager::Start() {
    menuSystem = Engine::FindObjectOfType<Vorlane::MenuSystem>();
    if (menuSystem) {
        mainMenu = menuSystem->GetScreen("MainMenu");
        reviveMenu = menuSystem->GetScreen("ReviveMenu");
        pauseMenu = menuSystem->GetScreen("PauseMenu");
        restartMenu = menuSystem->GetScreen("RestartMenu");
        coinsMenu = menuSystem->GetScreen("CoinsMenu");
        PrivacyMenu = menuSystem->GetScreen("PrivacyMenu");
        buyGemsMenu = menuSystem->GetScreen("BuyGems");
        winMenu = menuSystem->GetScreen("WinMenu");
    }
    if (Engine::GameObject* fader = Engine::GameObject::Find("ScreenFade")) screenFade = fader->GetComponent<Engine::CanvasGroup>();
    infoPopup = Engine::FindObjectOfType<InfoPopup>();
    // Null when the screen is missing or of another type; ShowCoinsAnimation then runs its
    // completion step at once.
    coinsScreenObject = dynamic_cast<CoinsScreen*>(coinsMenu.get());
    if (coinsMenu && !coinsScreenObject) Engine::Log::Error("The \"CoinsMenu\" screen is not a coin-shower screen");
    // Has to come before OnEnterStateMenus, whose fade-out runs down to 0: starting from full
    // cover, it reveals the menu gradually.
    if (screenFade) screenFade->alpha = 1;
    OnEnterStateMenus();
    if (!Engine::PlayerPrefs::HasKey(GAME_OVER_KEY)) Engine::PlayerPrefs::SetInt(GAME_OVER_KEY, 0);
    gameOverCount = Engine::PlayerPrefs::GetInt(GAME_OVER_KEY);
}

void GameManager::Update() {
    // targetDistance is the record as it stood when the run began and does not follow the new one.
    // With a record of 500 m, passing it shows the message once, guarded by brokenRecord, while
    // the growing distance is handed to RecordDistance in every later frame of play.
    if (state == GameState::Playing && levelManager && levelManager->TotalDistance() > targetDistance) {
        if (!brokenRecord) {
            ShowInfo(Engine::LanguageManager::Instance().GetTextValue("new_best_score_popup"));
            if (Vorlane::HUD* hud = Hud()) hud->OnNewRecord();
            brokenRecord = true;
        }
        RecordDistance(levelManager->TotalDistance());
    }
    // On the way to the menus there is nothing to go back from yet, and quitting would cut the way short.
    if (toMenus_ || !Engine::Input::GetKeyUp(Engine::KeyCode::Escape)) return;
    switch (CurrentState()) {
        case GameState::InMenus: Engine::Application::Quit(); break;
        case GameState::Playing: PauseGame(); break;
        case GameState::Paused: ResumeGame(); break;
        case GameState::Dead: OnShowMainMenu(); break;
        case GameState::Win: break;
    }
}

void GameManager::OnStartLevelPressed() { StartRun(false); }
void GameManager::OnStartEndlessGamePressed() { StartRun(true); }
void GameManager::OnStartGamePressed() { OnStartEndlessGamePressed(); }

// Resetting the player and building the level wait for the end of the fade, so the change happens
// behind the cover.
void GameManager::StartRun(bool endless) {
    canRevive(true);
    SoundManager::PlaySfx("ButtonPress");
    if (menuSystem) menuSystem->ExitAll(0.5f, nullptr);
    ScreenFaderFadeIn(0.8f, [this, endless] { OnEnterStateGame(endless); });
}

// LeaveRun comes first because it cancels the delayed screens and restores the time scale that the
// fade needs. toMenus_ then blocks the Escape key until OnEnterStateMenus clears it.
void GameManager::OnShowMainMenu() {
    LeaveRun();
    SoundManager::PlaySfx("ButtonPress");
    if (menuSystem) menuSystem->ExitAll(0.5f, nullptr);
    toMenus_ = true;
    ScreenFaderFadeIn(0.8f, [this] { OnEnterStateMenus(); });
    Engine::Screen::SetSleepTimeout(Engine::SleepTimeout::SystemSetting);
    if (MaxManager* ads = MaxManager::instance()) ads->BannerShow();
}

void GameManager::LeaveRun() {
    // A run that has ended keeps its advert rule, though the player leaves before its screen shows.
    if (IsInvoking("OnEnterStateDeath")) ShowAdvert();
    // The run's pending steps ("ShowRevive", "OnEnterStateDeath", "OnEnterStateWin") would show their
    // screens over the menus and count the run after the player left it.
    CancelInvoke();
    // The cover runs on game time, which a paused run has stopped.
    if (state == GameState::Paused) ResumeGame();
    // A paused run has just been set back to Playing and goes on past this test, as does a crashed
    // run still waiting for its revive offer, which therefore ends without counting as a game
    // over. Dead and Win return here; their HUD is hidden already.
    if (state != GameState::Playing) return;
    // A run still going ends here, not after the cover: under it the vehicle would still crash, win
    // or break the record.
    state = GameState::InMenus;
    if (Vorlane::HUD* hud = Hud()) hud->Hide();
}

// Called directly by Start and otherwise when the cover is complete, so the level is reset out of
// sight. It also lifts that cover.
void GameManager::OnEnterStateMenus() {
    toMenus_ = false;
    if (menuSystem) menuSystem->ShowScreen(mainMenu.get(), 0.5f, nullptr);
    if (levelManager) levelManager->Reset();
    state = GameState::InMenus;
    SoundManager::PlayMusic("IntroLoop");
    ScreenFaderFadeOut(1.0f);
    Engine::Screen::SetSleepTimeout(Engine::SleepTimeout::SystemSetting);
}

void GameManager::OnEnterStateGame(bool endless) {
    if (Vorlane::HUD* hud = Hud()) hud->Show();
    if (player) player->Reset();
    // Fixed for the whole run, so that the record Update writes does not move the goal.
    targetDistance = RecordDistance();
    // With no record yet, the record counts as broken already, and a first run shows no message a
    // moment after its start.
    brokenRecord = targetDistance == 0;
    if (levelManager) levelManager->StartGame(endless);
    currentReviveCount = 0;
    state = GameState::Playing;
    SoundManager::PlayMusic("GameLoop");
    ScreenFaderFadeOut(0.4f);
    ApplyPlaySleepRule();
}

void GameManager::PauseGame() {
    if (state != GameState::Playing) return;
    Engine::Time::SetTimeScale(0);
    state = GameState::Paused;
    SoundManager::PlaySfx("Pause");
    SoundManager::PauseMusic(0.5f);
    if (pauseMenu) pauseMenu->Show(0.3f, TransitionDirection::Forward, nullptr);
    Engine::Screen::SetSleepTimeout(Engine::SleepTimeout::SystemSetting);
}

// Sets Playing without looking at the current state, so the caller must know that the run is
// paused, as Update and LeaveRun do; after a game over it would bring the state back to Playing.
void GameManager::ResumeGame() {
    Engine::Time::SetTimeScale(1);
    state = GameState::Playing;
    SoundManager::PlaySfx("Pause");
    SoundManager::UnpauseMusic();
    if (pauseMenu) pauseMenu->Hide(0.3f, TransitionDirection::Back, nullptr);
    ApplyPlaySleepRule();
}

// The state becomes Dead at once, which stops the record check in Update and makes
// CrashedRunStands false, while the restart screen follows 1.5 seconds later.
void GameManager::GameOver() {
    state = GameState::Dead;
    if (Vorlane::HUD* hud = Hud()) hud->Hide();
    SoundManager::PauseMusic(0.2f);
    Invoke("OnEnterStateDeath", 1.5f);
    if (levelManager) ProgressManager::GameOverWith(Engine::Mathf::ToIntSaturated(levelManager->TotalDistance()));
    Engine::Screen::SetSleepTimeout(Engine::SleepTimeout::SystemSetting);
    // Start loads this count from the preferences, so it carries on across application runs; the
    // third game over logs "game_over3".
    ++gameOverCount;
    Engine::PlayerPrefs::SetInt(GAME_OVER_KEY, gameOverCount);
    Engine::Analytics::LogEvent("game_over" + std::to_string(gameOverCount));
}

// Counts the run towards the advert before the restart screen opens. If the player leaves while
// this step is still pending, LeaveRun makes the same ShowAdvert call in its place.
void GameManager::OnEnterStateDeath() {
    if (GameManager* gm = instance()) gm->ShowAdvert();
    if (menuSystem) menuSystem->ShowScreen(restartMenu.get(), 0.5f, nullptr);
}

void GameManager::LevelWin() {
    state = GameState::Win;
    // Done now and not with the win screen: leaving within the next three seconds cancels that
    // step, but not the level-up.
    Level::LevelUp();
    if (Vorlane::HUD* hud = Hud()) hud->Hide();
    SoundManager::PauseMusic(2.0f);
    Invoke("OnEnterStateWin", 3.0f);
    Engine::Screen::SetSleepTimeout(Engine::SleepTimeout::SystemSetting);
    ShowInfo(Engine::LanguageManager::Instance().GetTextValue("endlevel"));
}

void GameManager::OnEnterStateWin() {
    if (GameManager* gm = instance()) gm->ShowAdvert();
    // The screen prepares itself for the new win as it is presented.
    if (menuSystem) menuSystem->ShowScreen(winMenu.get(), 0.5f, nullptr);
}

void GameManager::ShowInfo(const std::string& msg) {
    if (GameManager* gm = instance(); gm && gm->infoPopup) gm->infoPopup->ShowMessage(msg, 2.0f, 0.3f);
}

void GameManager::ScreenFaderFadeIn(float time, Callback onCompletedCB) {
    // Without a fader in the scene nothing is covered, but the step behind the fade still happens.
    if (!screenFade) {
        if (onCompletedCB) onCompletedCB();
        return;
    }
    // A fade still running would go on writing alpha against the new one, and a fade-out would
    // switch the fader off when it ended.
    if (fadeTween) SimpleTweener::RemoveTween(fadeTween);
    TintFader(Engine::Color::black());
    screenFade->gameObject()->SetActive(true);
    screenFade->alpha = 0;
    // What is under a cover is on its way out: a click on it would act on a screen being left.
    screenFade->blocksRaycasts = true;
    // The tween may outlive the fader, so its accessors hold a Ref; once the fader is gone the
    // getter reports the target value and the setter does nothing.
    const Engine::Ref<Engine::CanvasGroup> fader = screenFade;
    fadeTween = SimpleTweener::AddTween<float>([fader] { return fader ? fader->alpha : 1.0f; },
                                               [fader](float a) {
                                                   if (fader) fader->alpha = a;
                                               },
                                               1.0f, time);
    if (fadeTween) fadeTween->OnCompleted(std::move(onCompletedCB));
}

void GameManager::ScreenFaderFadeOut(float time) {
    if (!screenFade || !screenFade->gameObject()->activeSelf()) return;
    // What shows through an uncovering fader is the screen the player is on: it takes clicks.
    screenFade->blocksRaycasts = false;
    const Engine::Ref<Engine::CanvasGroup> fader = screenFade;
    fadeTween = SimpleTweener::AddTween<float>([fader] { return fader ? fader->alpha : 0.0f; },
                                               [fader](float a) {
                                                   if (fader) fader->alpha = a;
                                               },
                                               0.0f, time);
    if (fadeTween)
        fadeTween->OnCompleted([fader] {
            // Switched off when clear, which is also what makes a further fade-out return early;
            // ScreenFaderFadeIn and FlashScreen switch it on again.
            if (fader) fader->gameObject()->SetActive(false);
        });
}

// Skips the fade-in: the cover is put at full strength and then faded out. The object must be
// active first, because ScreenFaderFadeOut returns at once for an inactive one.
void GameManager::FlashScreen(float fadeTime) {
    GameManager* gm = instance();
    if (!gm || !gm->screenFade) return;
    gm->TintFader(FLASH_COLOR);
    gm->screenFade->gameObject()->SetActive(true);
    gm->screenFade->alpha = 1;
    gm->ScreenFaderFadeOut(fadeTime);
}

// Requires screenFade to be set; both callers test it. The colour stays on the image, which is why
// ScreenFaderFadeIn sets black again after a flash.
void GameManager::TintFader(Engine::Color color) const {
    if (auto* image = screenFade->GetComponent<Engine::Image>()) image->color = color;
}

void GameManager::ShowCoinsAnimation(bool isGold, int coinsCount, Action onFinish) {
    if (coinsScreenObject) {
        coinsScreenObject->StartCoinsAnimation(isGold, coinsCount, std::move(onFinish));
        return;
    }
    // Nothing flies without the screen, but what waits for the shower still happens.
    Engine::Log::Warning("No coin-shower screen: {} {} sprites not shown", coinsCount, isGold ? "coin" : "gem");
    if (onFinish) onFinish();
}

void GameManager::OpenPrivacyMenu() {
    if (menuSystem) menuSystem->ShowScreen(PrivacyMenu.get(), 0.5f, nullptr);
}

void GameManager::BuyGems() {
    if (menuSystem && buyGemsMenu && !buyGemsMenu->isActiveAndEnabled())
        menuSystem->ShowScreen(buyGemsMenu.get(), 0.5f, nullptr);
}

void GameManager::OnGameCenterPressed() {
    SoundManager::PlaySfx("ButtonPress");
    NativeIOSMethods::instance();  // this platform's leaderboard stops here
}

void GameManager::OnSharePressed() {
    SoundManager::PlaySfx("ButtonPress");
    ShareManager::ShareScore(levelManager ? Engine::Mathf::ToIntSaturated(levelManager->TotalDistance()) : 0);
}

// --- Revives and video rewards ---------------------------------------------------------------------

namespace {

bool RewardedVideoReady() {
    MaxManager* ads = MaxManager::instance();
    return ads && ads->IsRewardedReady();
}

}  // namespace

GameManager* GameManager::instance() { return Engine::WorldSingleton<GameManager>::Instance(); }

bool GameManager::canRevive() { return RunRecord::Current().canRevive; }
void GameManager::canRevive(bool value) { RunRecord::Current().canRevive = value; }

Engine::Event<VideoReward, bool>& GameManager::OnVideoEnded() { return RunRecord::Current().videoEnded; }

// Decides what a crash leads to. A revive is offered when it is still allowed, the run got far
// enough and the player can pay; otherwise the run ends now. While the offer is open the state
// remains Playing, which CrashedRunStands relies on.
void GameManager::OnGameOver() {
    if (!instance()) return;
    GameManager& gm = *instance();
    const int price = RequiredGemsToContinue();
    const double distance = gm.levelManager ? gm.levelManager->TotalDistance() : 0.0;
    // The distance needed grows with the revives used: with limitToRevive at 100, the first needs
    // more than 100 m and the second more than 200 m.
    const bool farEnough = distance > static_cast<double>(gm.limitToRevive) * (gm.currentReviveCount + 1.0);
    // A video can pay for prices up to 10, that is the first two revives at 5 and 10 gems; from
    // the third, at 20, gems are needed.
    const bool payable = (RewardedVideoReady() && price <= 10) || GemsManager::CanTakeGems(price);
    if (canRevive() && farEnough && payable) {
        SoundManager::PauseMusic(0.2f);
        gm.Invoke("ShowRevive", 1.5f);
    } else {
        gm.GameOver();
    }
}

void GameManager::ShowRevive() {
    if (menuSystem) menuSystem->ShowScreen(reviveMenu.get(), 0.5f, nullptr);
}

// The price doubles with each revive of the run: 5, 10, 20, 40. The clamp keeps the shift in
// range; its top value, 5 * 2^24 = 83,886,080, still fits an int.
int GameManager::RequiredGemsToContinue() {
    const GameManager* gm = instance();
    const int count = gm ? gm->currentReviveCount : 0;
    return 5 * (1 << std::clamp(count, 0, 24));
}

// True from the crash until the run is revived or ended. GameOver and LeaveRun make it false by
// changing the state, so a late press on the revive screen does nothing.
bool GameManager::CrashedRunStands() const { return state == GameState::Playing && player && player->crashed; }

void GameManager::ContinueWithGems() {
    if (!canRevive() || !CrashedRunStands()) return;
    // Read before Revive, which raises the revive count and with it the price.
    const int price = RequiredGemsToContinue();
    if (!GemsManager::CanTakeGems(price)) return;
    GemsManager::TakeGems(price);
    Revive();
}

void GameManager::ContinueWithAdvert() {
    if (!canRevive() || advertMode != Vorlane::AdvertMode::WatchToContinue || !CrashedRunStands()) return;
    // Applies the same limit of 10 gems as the offer in OnGameOver, so a video cannot pay for a
    // third revive.
    if (videoPending_ || RequiredGemsToContinue() > 10) return;
    if (menuSystem) menuSystem->ExitAll(0.5f, nullptr);
    RequestVideo(VideoReward::Revive);
}

void GameManager::Revive() {
    if (player) player->Revive();
    ++currentReviveCount;
    if (menuSystem) menuSystem->ExitAll(0.5f, nullptr);
    if (Vorlane::HUD* hud = Hud()) hud->Show();
    SoundManager::UnpauseMusic();
    // Already Playing after an accepted offer, but a video that ShowAdvert requested after a game
    // over arrives here from Dead.
    state = GameState::Playing;
    ApplyPlaySleepRule();
}

// One video at a time, since there is a single reward, pending flag and closed listener for it.
// The request ends through OnVideoRewarded when it pays, or through FailVideo when it closes
// unpaid or was not ready.
void GameManager::RequestVideo(VideoReward type) {
    if (videoPending_) {
        Engine::Log::Warning("A rewarded video is still showing; the request for another one is refused");
        return;
    }
    reward = type;
    // Set before the video is shown, because OnVideoRewarded pays nothing without it, even if the
    // reward were reported from within the call.
    videoPending_ = true;
    const Engine::Ref<GameManager> self = this;
    // The wrapper drops a video that is not ready without a word: that one has failed already.
    const bool ready = RewardedVideoReady();
    if (ready) {
        closedListener_ = MaxManager::OnRewardedClosed().Subscribe([this] {
            if (videoPending_) StartCoroutine(FailVideo());
        });
        // The listener captures this object directly, so it must not outlast it.
        EndOnDestroy(closedListener_);
    }
    MaxManager::ShowRewardVideo(type, [self] {
        if (self) self->OnVideoRewarded();
    });
    // Fails at the end of the frame and not here, so the caller can finish first;
    // OnEnterStateDeath, for example, still opens its restart screen.
    if (!ready) StartCoroutine(FailVideo());
}

void GameManager::EndVideo() {
    videoPending_ = false;
    closedListener_.Reset();
}

void GameManager::OnVideoRewarded() {
    // A reward that comes after the video was given up for failed would undo the recovery.
    if (!videoPending_) {
        Engine::Log::Warning("A rewarded video paid after it had been given up; nothing is paid");
        return;
    }
    // Cleared before paying, so a FailVideo already waiting for the end of the frame finds nothing
    // pending and stops.
    EndVideo();
    GetVideoReward();
    OnVideoEnded().Invoke(MaxManager::lastReward(), true);
}

void GameManager::GetVideoReward() {
    switch (MaxManager::lastReward()) {
        case VideoReward::Revive:
            // Only a crash can be revived: after a level win the advert video has nothing to continue.
            if (player && player->crashed) Revive();
            break;
        case VideoReward::Gems: GiveGems(); break;
        case VideoReward::Coins: GiveCoins(); break;
        case VideoReward::CoinsDupler: break;  // the win screen pays its own doubler
        case VideoReward::UpgradeCoins: UpgradesManager::UpgradeCoins(true); break;
        case VideoReward::UpgradeSteering: UpgradesManager::UpgradeSteering(true); break;
    }
}

void GameManager::WatchVideoToGetReward(CoinsType type) {
    RequestVideo(type == CoinsType::Coins ? VideoReward::Coins : VideoReward::Gems);
}

void GameManager::WatchVideoToUpgrade(UpgradeType type) {
    RequestVideo(type == UpgradeType::Coins ? VideoReward::UpgradeCoins : VideoReward::UpgradeSteering);
}

void GameManager::ShowDuplerCoinAd(VideoReward videoReward) { RequestVideo(videoReward); }

// The gems are given at once; the animation is for show, and its end closes the current screen.
// The 10 is the number of sprites, not the amount paid, which is GemsPerVideo.
void GameManager::GiveGems() {
    GemsManager::GiveGems(GemsManager::GemsPerVideo(), [] {});
    const Engine::Ref<GameManager> self = this;
    ShowCoinsAnimation(false, 10, [self] {
        if (self && self->menuSystem) self->menuSystem->GoBack(0.5f, nullptr);
    });
    Engine::Analytics::LogEvent("game_over" + std::to_string(gameOverCount) + "BuyGems");
}

void GameManager::GiveCoins() {
    GemsManager::GiveCoins(GemsManager::CoinsPerVideo(), [] {});
    const Engine::Ref<GameManager> self = this;
    ShowCoinsAnimation(true, 25, [self] {
        if (self && self->menuSystem) self->menuSystem->GoBack(0.5f, nullptr);
    });
}

// Counts the ended run and shows an advert on every n-th: with numRunsBetweenAdverts at 3, on runs
// 3, 6 and 9. The lower bound of 1 avoids a division by zero, so a setting of 0 means an advert
// after each run.
void GameManager::ShowAdvert() {
    ++runCount;
    const int n = std::max(1, numRunsBetweenAdverts);
    if (runCount % n != 0) return;
    if (advertMode == Vorlane::AdvertMode::Simple)
        RequestVideo(VideoReward::Revive);
    else if (MaxManager* ads = MaxManager::instance())
        ads->ShowInterstitial();
}

Engine::Routine GameManager::FailVideo() {
    // Copied before the wait, as a later request would overwrite the field.
    const VideoReward failed = reward;
    // The closing may be reported before the reward; waiting out the frame lets a reward from the
    // same frame still count.
    co_await Engine::EndOfFrame();
    if (!videoPending_) co_return;  // it paid after all
    EndVideo();
    switch (failed) {
        case VideoReward::Revive:
            // Only the crashed run that asked for the video ends here: after a game over or a level
            // win the run is over already, and ending it again would count it twice.
            if (CrashedRunStands()) GameOver();
            break;
        case VideoReward::Gems:
        case VideoReward::Coins:
            if (menuSystem) menuSystem->GoBack(0.5f, nullptr);
            break;
        // The coin doubler and the upgrades have nothing to undo here; their subscribers learn of
        // the failure from the event below.
        default: break;
    }
    OnVideoEnded().Invoke(failed, false);
}

// Null without a menu system, so callers test the result.
Vorlane::HUD* GameManager::Hud() const { return menuSystem ? menuSystem->HUD().get() : nullptr; }

// Steering by tilt involves no touches, so the system's own timeout could darken the screen in the
// middle of a run.
void GameManager::ApplyPlaySleepRule() const {
    const bool tilt = player && player->inputMode == MobileInputMode::Accelerometer;
    Engine::Screen::SetSleepTimeout(tilt ? Engine::SleepTimeout::NeverSleep : Engine::SleepTimeout::SystemSetting);
}

}  // namespace Quillfen::Vorlane
