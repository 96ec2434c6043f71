#include "flow/GameManager.h"

#include "audio/SoundManager.h"
#include "platform/analytics/Analytics.h"

#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/io/Application.h"
#include "platform/io/Log.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/io/Screen.h"
#include "platform/localization/LanguageManager.h"
#include "platform/ui/CanvasGroup.h"
#include "progression/ProgressManager.h"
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

GameManager::GameManager() {
    Operation("OnEnterStateDeath", &GameManager::OnEnterStateDeath);
    Operation("OnEnterStateWin", &GameManager::OnEnterStateWin);
    Operation("ShowRevive", &GameManager::ShowRevive);
}

void GameManager::Awake() {
    instance = this;
    player = Engine::FindObjectOfType<PlayerControl>();
    levelManager = Engine::FindObjectOfType<Vorlane::LevelManager>();
    Engine::Analytics::CheckAndFixDependenciesAsync([](Engine::DependencyStatus status) {
        Engine::Analytics::SetAnalyticsCollectionEnabled(true);
        Engine::Analytics::DefaultInstance();
        if (status == Engine::DependencyStatus::Available) Engine::Analytics::SetCrashlyticsCollectionEnabled(true);
    });
    Level::LoadLevelsFile();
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
    coinsScreenObject = dynamic_cast<CoinsScreen*>(coinsMenu.get());
    if (coinsMenu && !coinsScreenObject) Engine::Log::Error("The \"CoinsMenu\" screen is not a coin-shower screen");
    if (screenFade) screenFade->alpha = 1;
    OnEnterStateMenus();
    if (!Engine::PlayerPrefs::HasKey(GAME_OVER_KEY)) Engine::PlayerPrefs::SetInt(GAME_OVER_KEY, 0);
    gameOverCount = Engine::PlayerPrefs::GetInt(GAME_OVER_KEY);
}

void GameManager::Update() {
    if (state == GameState::Playing && levelManager && levelManager->TotalDistance() > targetDistance) {
        if (!brokenRecord) {
            ShowInfo(Engine::LanguageManager::Instance().GetTextValue("new_best_score_popup"));
            if (Vorlane::HUD* hud = Hud()) hud->OnNewRecord();
            brokenRecord = true;
        }
        RecordDistance(levelManager->TotalDistance());
    }
    if (!Engine::Input::GetKeyUp(Engine::KeyCode::Escape)) return;
    switch (CurrentState()) {
        case GameState::InMenus: Engine::Application::Quit(); break;
        case GameState::Playing: PauseGame(); break;
        case GameState::Paused: ResumeGame(); break;
        case GameState::Dead: OnShowMainMenu(); break;
        case GameState::Win: break;
    }
}

float GameManager::RecordDistance() { return Engine::PlayerPrefs::GetFloat(RECORD_DISTANCE_KEY, 0); }
void GameManager::RecordDistance(float value) { Engine::PlayerPrefs::SetFloat(RECORD_DISTANCE_KEY, value); }

void GameManager::OnStartLevelPressed() { StartRun(false); }
void GameManager::OnStartEndlessGamePressed() { StartRun(true); }
void GameManager::OnStartGamePressed() { OnStartEndlessGamePressed(); }

void GameManager::StartRun(bool endless) {
    canRevive = true;
    SoundManager::PlaySfx("ButtonPress");
    if (menuSystem) menuSystem->ExitAll(0.5f, nullptr);
    ScreenFaderFadeIn(0.8f, [this, endless] { OnEnterStateGame(endless); });
}

void GameManager::OnShowMainMenu() {
    SoundManager::PlaySfx("ButtonPress");
    if (menuSystem) menuSystem->ExitAll(0.5f, nullptr);
    ScreenFaderFadeIn(0.8f, [this] { OnEnterStateMenus(); });
    Engine::Screen::SetSleepTimeout(Engine::SleepTimeout::SystemSetting);
    // Temporary seam: the banner is shown here once the ad wrapper lands.
}

void GameManager::OnEnterStateMenus() {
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
    targetDistance = RecordDistance();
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

void GameManager::ResumeGame() {
    Engine::Time::SetTimeScale(1);
    state = GameState::Playing;
    SoundManager::PlaySfx("Pause");
    SoundManager::UnpauseMusic();
    if (pauseMenu) pauseMenu->Hide(0.3f, TransitionDirection::Back, nullptr);
    ApplyPlaySleepRule();
}

void GameManager::GameOver() {
    state = GameState::Dead;
    if (Vorlane::HUD* hud = Hud()) hud->Hide();
    SoundManager::PauseMusic(0.2f);
    Invoke("OnEnterStateDeath", 1.5f);
    if (levelManager) ProgressManager::GameOverWith(static_cast<int>(levelManager->TotalDistance()));
    Engine::Screen::SetSleepTimeout(Engine::SleepTimeout::SystemSetting);
    ++gameOverCount;
    Engine::PlayerPrefs::SetInt(GAME_OVER_KEY, gameOverCount);
    Engine::Analytics::LogEvent("game_over" + std::to_string(gameOverCount));
}

void GameManager::OnEnterStateDeath() {
    if (instance) instance->ShowAdvert();
    if (menuSystem) menuSystem->ShowScreen(restartMenu.get(), 0.5f, nullptr);
}

void GameManager::LevelWin() {
    state = GameState::Win;
    Level::LevelUp();
    if (Vorlane::HUD* hud = Hud()) hud->Hide();
    SoundManager::PauseMusic(2.0f);
    Invoke("OnEnterStateWin", 3.0f);
    Engine::Screen::SetSleepTimeout(Engine::SleepTimeout::SystemSetting);
    ShowInfo(Engine::LanguageManager::Instance().GetTextValue("endlevel"));
}

void GameManager::OnEnterStateWin() {
    if (instance) instance->ShowAdvert();
    // The screen prepares itself for the new win as it is presented.
    if (menuSystem) menuSystem->ShowScreen(winMenu.get(), 0.5f, nullptr);
}

void GameManager::ShowInfo(const std::string& msg) {
    if (instance && instance->infoPopup) instance->infoPopup->ShowMessage(msg, 2.0f, 0.3f);
}

void GameManager::ScreenFaderFadeIn(float time, Callback onCompletedCB) {
    // Without a fader in the scene nothing is covered, but the step behind the fade still happens.
    if (!screenFade) {
        if (onCompletedCB) onCompletedCB();
        return;
    }
    if (fadeTween) SimpleTweener::RemoveTween(fadeTween);
    screenFade->gameObject()->SetActive(true);
    screenFade->alpha = 0;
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
    const Engine::Ref<Engine::CanvasGroup> fader = screenFade;
    fadeTween = SimpleTweener::AddTween<float>([fader] { return fader ? fader->alpha : 0.0f; },
                                               [fader](float a) {
                                                   if (fader) fader->alpha = a;
                                               },
                                               0.0f, time);
    if (fadeTween)
        fadeTween->OnCompleted([fader] {
            if (fader) fader->gameObject()->SetActive(false);
        });
}

void GameManager::FlashScreen(float fadeTime) {
    if (!instance || !instance->screenFade) return;
    instance->screenFade->gameObject()->SetActive(true);
    instance->screenFade->alpha = 1;
    instance->ScreenFaderFadeOut(fadeTime);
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
    ShareManager::ShareScore(levelManager ? static_cast<int>(levelManager->TotalDistance()) : 0);
}

// --- Revives and video rewards: the revive flow comes with the ad wrapper ----------------------------

void GameManager::OnGameOver() {
    // Temporary seam: until the revive flow lands, every final crash ends the run.
    if (instance) instance->GameOver();
}

void GameManager::ShowRevive() {
    if (menuSystem) menuSystem->ShowScreen(reviveMenu.get(), 0.5f, nullptr);
}

int GameManager::RequiredGemsToContinue() {
    const int count = instance ? instance->currentReviveCount : 0;
    return 5 * (1 << std::clamp(count, 0, 24));
}

void GameManager::ContinueWithGems() {
    // Temporary seam: gems revives join with the revive flow.
}

void GameManager::ContinueWithAdvert() {
    // Temporary seam: video revives join with the ad wrapper.
}

void GameManager::Revive() {
    // Temporary seam: the revive joins with the revive flow.
}

void GameManager::GetVideoReward() {
    // Temporary seam: video payments join with the ad wrapper.
}

void GameManager::WatchVideoToGetReward(CoinsType) {
    // Temporary seam: video requests join with the ad wrapper.
}

void GameManager::WatchVideoToUpgrade(UpgradeType) {
    // Temporary seam: video requests join with the ad wrapper.
}

void GameManager::ShowDuplerCoinAd(VideoReward) {
    // Temporary seam: video requests join with the ad wrapper.
}

void GameManager::GiveGems() {
    // Temporary seam: gem payments join with the revive flow.
}

void GameManager::GiveCoins() {
    // Temporary seam: coin payments join with the revive flow.
}

void GameManager::ShowAdvert() {
    ++runCount;
    // Temporary seam: the interstitial or video of every n-th run joins with the ad wrapper.
}

Engine::Routine GameManager::FailVideo() {
    co_await Engine::EndOfFrame();
    // Temporary seam: the recovery joins with the ad wrapper.
}

Vorlane::HUD* GameManager::Hud() const { return menuSystem ? menuSystem->HUD().get() : nullptr; }

void GameManager::ApplyPlaySleepRule() const {
    const bool tilt = player && player->inputMode == MobileInputMode::Accelerometer;
    Engine::Screen::SetSleepTimeout(tilt ? Engine::SleepTimeout::NeverSleep : Engine::SleepTimeout::SystemSetting);
}

}  // namespace Quillfen::Vorlane
