#pragma once

#include "ads/VideoReward.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/math/Color.h"
#include "player/PlayerControl.h"
#include "progression/UpgradeType.h"
#include "run/AdvertMode.h"
#include "run/CoinsType.h"
#include "run/GameState.h"
#include "run/RunFlow.h"
#include "run/RunRecord.h"
#include "tween/Callback.h"
#include "ui/MenuSystem.h"
#include "world/LevelManager.h"

#include <functional>
#include <memory>
#include <string>

namespace Engine {
class CanvasGroup;
}
namespace Quillfen::SimpleTween {
class Tween;
}

namespace Quillfen::Vorlane {

class CoinsScreen;
class HUD;
class InfoPopup;

// Owns the game state and moves the game between the menus, a run, the pause screen, the game over
// and the level win; also decides revives, applies the advert rule and pays rewarded videos.
// Runs after the scroller: its start resets the scroller, and the record watch must see the
// distance the scroller reached in the same frame.
class GameManager : public Engine::Component, public RunFlow {
public:
    static constexpr int ExecutionOrder = -50;

    using Callback = SimpleTween::Callback;
    using Action = RunFlow::Action;

    Vorlane::AdvertMode advertMode = Vorlane::AdvertMode::Disabled;
    int numRunsBetweenAdverts = 2;
    int limitToRevive = 0;
    VideoReward reward = VideoReward::Revive;
    int runCount = 0;
    int currentReviveCount = 0;
    GameState state = GameState::InMenus;
    // Whether a revive may still be offered in this run; true in a new world.
    static bool canRevive();
    static void canRevive(bool value);
    Engine::Ref<PlayerControl> player;
    Engine::Ref<Vorlane::LevelManager> levelManager;
    Engine::Ref<Vorlane::MenuSystem> menuSystem;
    Engine::Ref<MenuScreen> mainMenu, reviveMenu, pauseMenu, restartMenu, coinsMenu, PrivacyMenu, buyGemsMenu;
    Engine::Ref<MenuScreen> winMenu;  // "WinMenu", shown once a level win has run the advert rule
    Engine::Ref<CoinsScreen> coinsScreenObject;
    Engine::Ref<InfoPopup> infoPopup;
    Engine::Ref<Engine::CanvasGroup> screenFade;
    std::shared_ptr<SimpleTween::Tween> fadeTween;
    int gameOverCount = 0;
    float targetDistance = 0;
    bool brokenRecord = false;

    // The current world's game manager, or null.
    static GameManager* instance();

    static constexpr const char* RECORD_DISTANCE_KEY = RunRecord::RECORD_DISTANCE_KEY;
    static constexpr const char* GAME_OVER_KEY = "gameOver";
    // A hit flashes the fader bright (a fade covers it in black), a little see-through, so what the
    // crash throws about shows through.
    static constexpr Engine::Color FLASH_COLOR{1, 0.97f, 0.9f, 0.85f};

    GameManager();

    void Awake() override;
    // Takes the world's place and its run record, as waking does; false for a duplicate. For a manager
    // whose object stays inactive and so never wakes.
    bool ClaimWorld();
    void Start() override;
    void Update() override;

    // --- Static accessors: none / defaults when no instance exists ---------------------------------
    static PlayerControl* Player() { const GameManager* gm = instance(); return gm ? gm->player.get() : nullptr; }
    static Vorlane::LevelManager* LevelManager() { const GameManager* gm = instance(); return gm ? gm->levelManager.get() : nullptr; }
    static Vorlane::MenuSystem* MenuSystem() { const GameManager* gm = instance(); return gm ? gm->menuSystem.get() : nullptr; }
    static GameState CurrentState() { const GameManager* gm = instance(); return gm ? gm->state : GameState::InMenus; }
    static Vorlane::AdvertMode AdvertMode() { const GameManager* gm = instance(); return gm ? gm->advertMode : Vorlane::AdvertMode::Disabled; }
    static float RecordDistance() { return RunRecord::RecordDistance(); }
    static void RecordDistance(float value) { RunRecord::RecordDistance(value); }

    bool IsPlaying() const { return state == GameState::Playing; }

    // --- What the layers below read and ask through the run record ----------------------------------
    GameState RunState() const override { return state; }
    Vorlane::AdvertMode RunAdverts() const override { return advertMode; }
    Vorlane::LevelManager* RunScroller() const override { return levelManager.get(); }
    PlayerControl* RunPlayer() const override { return player.get(); }
    int RevivePrice() const override { return RequiredGemsToContinue(); }
    void ShowMessage(const std::string& message) override { ShowInfo(message); }
    void Flash(float fadeTime) override { FlashScreen(fadeTime); }
    void EndRun() override { OnGameOver(); }

    // --- Run flow ------------------------------------------------------------------------------------
    void OnStartLevelPressed() override;
    void OnStartEndlessGamePressed() override;
    void OnStartGamePressed() override;
    void OnShowMainMenu() override;
    void PauseGame();
    void ResumeGame();
    void GameOver();
    void LevelWin() override;

    void OnEnterStateMenus();
    void OnEnterStateGame(bool endless);
    void OnEnterStateDeath();
    void OnEnterStateWin();

    static void ShowInfo(const std::string& msg);
    void ScreenFaderFadeIn(float time, Callback onCompletedCB);
    void ScreenFaderFadeOut(float time);
    static void FlashScreen(float fadeTime);

    void ShowCoinsAnimation(bool isGold, int coinsCount, Action onFinish) override;
    void OpenPrivacyMenu();
    void BuyGems() override;
    void OnGameCenterPressed();
    void OnSharePressed();

    // --- Revives and video rewards -------------------------------------------------------------------
    static void OnGameOver();
    void ShowRevive();
    static int RequiredGemsToContinue();
    void ContinueWithGems();
    void ContinueWithAdvert();
    void Revive();
    void GetVideoReward();
    void WatchVideoToGetReward(CoinsType type) override;
    void WatchVideoToUpgrade(UpgradeType type) override;
    void ShowDuplerCoinAd(VideoReward videoReward) override;
    void GiveGems();
    void GiveCoins();
    void ShowAdvert();
    // Started when a requested video closes or cannot be shown. It waits for the end of the frame, so
    // that a reward reported in the same frame still counts, and recovers only if the video did not pay.
    Engine::Routine FailVideo();

    // Fired once for every video the game manager requested, after its payment or its recovery, with
    // the video's kind and whether it paid. Belongs to the current world.
    static Engine::Event<VideoReward, bool>& OnVideoEnded();

private:
    // One video at a time: a request while one is showing is refused.
    void RequestVideo(VideoReward type);
    void OnVideoRewarded();
    void EndVideo();
    // A revive is on offer only for a run that stands crashed; this also keeps a second press of a
    // continue button, during the screen's fade, from paying twice.
    bool CrashedRunStands() const;

    void StartRun(bool endless);
    // Stops whatever the player leaves for the main menu, so that nothing of it follows them there.
    void LeaveRun();
    Vorlane::HUD* Hud() const;
    void ApplyPlaySleepRule() const;
    void TintFader(Engine::Color color) const;

    bool toMenus_ = false;  // covering the screen on the way to the main menu
    bool videoPending_ = false;  // requested and neither paid nor recovered yet
    Engine::Subscription closedListener_;  // listens to the wrapper only while a shown video is pending

    ENGINE_FIELDS(GameManager, Engine::Component, advertMode, numRunsBetweenAdverts, limitToRevive, reward,
                  runCount, currentReviveCount, state, player, levelManager, menuSystem, mainMenu, reviveMenu,
                  pauseMenu, restartMenu, coinsMenu, PrivacyMenu, buyGemsMenu, winMenu, coinsScreenObject,
                  infoPopup, screenFade, gameOverCount, targetDistance, brokenRecord);
};

}  // namespace Quillfen::Vorlane
