#include "flow/GameManager.h"

#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/io/Screen.h"
#include "player/PlayerControl.h"
#include "world/Level.h"
#include "world/LevelManager.h"

#include <algorithm>

namespace Quillfen::Vorlane {

GameManager::GameManager() {
    Operation("OnEnterStateDeath", &GameManager::OnEnterStateDeath);
    Operation("OnEnterStateWin", &GameManager::OnEnterStateWin);
    Operation("ShowRevive", &GameManager::ShowRevive);
}

void GameManager::Awake() {
    instance = this;
    player = Engine::FindObjectOfType<PlayerControl>();
    levelManager = Engine::FindObjectOfType<Vorlane::LevelManager>();
    // Temporary seam: the analytics start-up joins when the local analytics service lands.
    Level::LoadLevelsFile();
}

void GameManager::Start() {
    // Temporary seam: the screens, the fader and the info popup are looked up here once the menus land.
    OnEnterStateMenus();
    if (!Engine::PlayerPrefs::HasKey(GAME_OVER_KEY)) Engine::PlayerPrefs::SetInt(GAME_OVER_KEY, 0);
    gameOverCount = Engine::PlayerPrefs::GetInt(GAME_OVER_KEY);
}

void GameManager::Update() {
    if (state == GameState::Playing && levelManager && levelManager->TotalDistance() > targetDistance) {
        if (!brokenRecord) {
            // Temporary seam: the new-record popup and the HUD's record animation join with the menus.
            brokenRecord = true;
        }
        RecordDistance(levelManager->TotalDistance());
    }
    // Temporary seam: the back key table joins when the input model lands.
}

Vorlane::MenuSystem* GameManager::MenuSystem() {
    // Temporary seam: answers the instance's navigator once the menus land.
    return nullptr;
}

float GameManager::RecordDistance() { return Engine::PlayerPrefs::GetFloat(RECORD_DISTANCE_KEY, 0); }
void GameManager::RecordDistance(float value) { Engine::PlayerPrefs::SetFloat(RECORD_DISTANCE_KEY, value); }

void GameManager::OnStartLevelPressed() { StartRun(false); }
void GameManager::OnStartEndlessGamePressed() { StartRun(true); }
void GameManager::OnStartGamePressed() { OnStartEndlessGamePressed(); }

void GameManager::StartRun(bool endless) {
    canRevive = true;
    // Temporary seam: "ButtonPress" and leaving the menus join with the sound manager and the menus.
    ScreenFaderFadeIn(0.8f, [this, endless] { OnEnterStateGame(endless); });
}

void GameManager::OnShowMainMenu() {
    // Temporary seam: "ButtonPress", leaving the menus and the banner join with their subsystems.
    ScreenFaderFadeIn(0.8f, [this] { OnEnterStateMenus(); });
    Engine::Screen::SetSleepTimeout(Engine::SleepTimeout::SystemSetting);
}

void GameManager::OnEnterStateMenus() {
    // Temporary seam: the main menu is shown here once the menus land.
    if (levelManager) levelManager->Reset();
    state = GameState::InMenus;
    ScreenFaderFadeOut(1.0f);
    Engine::Screen::SetSleepTimeout(Engine::SleepTimeout::SystemSetting);
}

void GameManager::OnEnterStateGame(bool endless) {
    // Temporary seam: the HUD is shown here once it lands.
    if (player) player->Reset();
    targetDistance = RecordDistance();
    brokenRecord = targetDistance == 0;
    if (levelManager) levelManager->StartGame(endless);
    currentReviveCount = 0;
    state = GameState::Playing;
    ScreenFaderFadeOut(0.4f);
    ApplyPlaySleepRule();
}

void GameManager::PauseGame() {
    if (state != GameState::Playing) return;
    Engine::Time::SetTimeScale(0);
    state = GameState::Paused;
    // Temporary seam: the pause sound, the music pause and the pause screen join with their subsystems.
    Engine::Screen::SetSleepTimeout(Engine::SleepTimeout::SystemSetting);
}

void GameManager::ResumeGame() {
    Engine::Time::SetTimeScale(1);
    state = GameState::Playing;
    // Temporary seam: the pause sound, the music and the pause screen join with their subsystems.
    ApplyPlaySleepRule();
}

void GameManager::GameOver() {
    state = GameState::Dead;
    Invoke("OnEnterStateDeath", 1.5f);
    // Temporary seam: hiding the HUD, the music pause and the distance progress join with their
    // subsystems.
    Engine::Screen::SetSleepTimeout(Engine::SleepTimeout::SystemSetting);
    ++gameOverCount;
    Engine::PlayerPrefs::SetInt(GAME_OVER_KEY, gameOverCount);
}

void GameManager::OnEnterStateDeath() {
    ShowAdvert();
    // Temporary seam: the game-over screen is shown here once the menus land.
}

void GameManager::LevelWin() {
    state = GameState::Win;
    Level::LevelUp();
    Invoke("OnEnterStateWin", 3.0f);
    Engine::Screen::SetSleepTimeout(Engine::SleepTimeout::SystemSetting);
    // Temporary seam: hiding the HUD, the music pause and the "endlevel" message join with their
    // subsystems.
}

void GameManager::OnEnterStateWin() { ShowAdvert(); }

void GameManager::ShowInfo(const std::string&) {
    // Temporary seam: the info popup shows the message once the menus land.
}

void GameManager::ScreenFaderFadeIn(float, Callback onCompletedCB) {
    // Temporary seam: the fader animates once the UI model lands; until then the cover is instant.
    if (onCompletedCB) onCompletedCB();
}

void GameManager::ScreenFaderFadeOut(float) {
    // Temporary seam: the fader animates once the UI model lands.
}

void GameManager::FlashScreen(float) {
    // Temporary seam: the flash needs the fader, which lands with the UI model.
}

void GameManager::ShowCoinsAnimation(bool, int, Action) {
    // Temporary seam: forwards to the coin-shower screen once the menus land.
}

void GameManager::OpenPrivacyMenu() {
    // Temporary seam: shows the privacy screen once the menus land.
}

void GameManager::BuyGems() {
    // Temporary seam: shows the "BuyGems" screen once the menus land.
}

void GameManager::OnGameCenterPressed() {
    // Temporary seam: the leaderboard service joins with the device services.
}

void GameManager::OnSharePressed() {
    // Temporary seam: sharing joins with the device services.
}

// --- Revives and video rewards: the revive flow comes with the ad wrapper and the wallet -------------

void GameManager::OnGameOver() {
    // Temporary seam: until the revive flow lands, every final crash ends the run.
    if (instance) instance->GameOver();
}

void GameManager::ShowRevive() {
    // Temporary seam: shows the revive screen once the menus land.
}

int GameManager::RequiredGemsToContinue() {
    const int count = instance ? instance->currentReviveCount : 0;
    return 5 * (1 << std::min(count, 24));
}

void GameManager::ContinueWithGems() {
    // Temporary seam: gems revives join with the wallet.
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
    // Temporary seam: gem payments join with the wallet.
}

void GameManager::GiveCoins() {
    // Temporary seam: coin payments join with the wallet.
}

void GameManager::ShowAdvert() {
    ++runCount;
    // Temporary seam: the interstitial or video of every n-th run joins with the ad wrapper.
}

Engine::Routine GameManager::FailVideo() {
    co_await Engine::EndOfFrame();
    // Temporary seam: the recovery joins with the ad wrapper.
}

void GameManager::ApplyPlaySleepRule() const {
    const bool tilt = player && player->inputMode == MobileInputMode::Accelerometer;
    Engine::Screen::SetSleepTimeout(tilt ? Engine::SleepTimeout::NeverSleep : Engine::SleepTimeout::SystemSetting);
}

}  // namespace Quillfen::Vorlane
