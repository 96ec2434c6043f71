#pragma once

#include "ads/VideoReward.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/math/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/CountAnimation.h"
#include "ui/MenuScreen.h"

#include <cstdint>
#include <vector>

namespace Quillfen::Vorlane {

// The finished level's screen: the coins it pays, and the doubler, a cursor sweeping back and forth
// over a row of multiplier cells whose target cell's multiplier a video pays. The exit buttons pay the
// coins with a shower and then start a run or go to the main menu; they wait 2 seconds after each win.
class WinMenu : public MenuScreen {
public:
    static constexpr int baseCoinsAnimation = 10;  // sprites of an unmultiplied reward
    static constexpr int kCoinsPerLevel = 157;

    std::vector<Engine::Ref<Engine::Image>> duplerButtons;  // cells: a text first child, an outline second
    std::vector<Engine::Color> duplerColors;                // the cursor's colour while it heads for cell i
    std::vector<Engine::Ref<Engine::Text>> duplerTxts;
    std::vector<Engine::Ref<Engine::Image>> duplerOutlines;
    Engine::Ref<Engine::RectTransform> duplerCursor;
    // What the player sees of the cursor: a frame on the cell it heads for, so that the framed cell,
    // the lit cell and the multiplier a video pays are always the same one. Optional.
    Engine::Ref<Engine::RectTransform> cursorFrame;
    // The cells' own colours, unlit and lit, each a contrast to its text's (black, then white).
    Engine::Color cellColor{0.86f, 0.89f, 0.96f, 1};
    Engine::Color litCellColor{0.09f, 0.11f, 0.2f, 1};
    Engine::Ref<Engine::Text> duplerAdBtnTxt;
    Engine::Ref<Engine::Text> rewardBaseTxt;
    Engine::Ref<CountAnimation> rewardCounter;  // optional: counts the reward up whenever it is written
    int index = 0;  // the start cell, then the cell the cursor heads for
    float cursorSpeed = 300;
    float cellXSize = 56;
    float firstCursorXPos = 0;
    bool CursorRightDirection = true;
    Engine::Ref<Engine::Image> cursorImage;  // none when the frame shows the cursor
    int rewardAmount = 0;
    int allCoinsAnimation = 0;
    std::vector<Engine::Ref<Engine::GameObject>> menuBtns;
    std::vector<Engine::Ref<Engine::GameObject>> duplerObjects;
    bool enableRewardBehaviour = true;

    WinMenu() = default;
    // A copy keeps its settings; its cells' texts and outlines are collected again when it is created.

    void Awake() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

    // Presenting the screen for a new win prepares it; coming back to it keeps the win as it was.
    void Show(float fade, TransitionDirection direction, SimpleTween::Callback callback) override;

    void Init();
    void WatchAdCoinsDupler();
    void OnWatchAdSuccess();
    void OnWatchAdFailed();
    void OnStartLevelPressed();
    void OnShowMainMenu();
    float GetCurrentIndexTargetXPos() const { return firstCursorXPos + cellXSize * static_cast<float>(index); }

    // The multiplier of cell i in a row of n: 2 at both ends, rising by one per cell towards the middle.
    static int Multiplier(int i, int n);

private:
    Engine::Routine ShowMenuButtonsLater();
    void SetAllActive(const std::vector<Engine::Ref<Engine::GameObject>>& objects, bool active) const;
    void LightCell(int cell, bool lit) const;
    void PlaceFrame() const;
    void WriteRewardText() const;
    void WriteAdButtonText(int multiplier) const;
    // The game flow reports the end of every video it requested; this screen takes its own doubler's.
    void OnVideoEnded(VideoReward type, bool paid);
    // The reward is paid once per win, however often the exit buttons are pressed.
    bool TakeReward();

    Engine::Ref<Engine::Image> frameImage_;
    Engine::RoutineId buttonsDelay_ = 0;
    bool waitingForDupler_ = false;
    bool rewardTaken_ = false;

    ENGINE_FIELDS(WinMenu, MenuScreen, duplerButtons, duplerColors, duplerCursor, cursorFrame, cellColor,
                  litCellColor, duplerAdBtnTxt, rewardBaseTxt, rewardCounter, index, cursorSpeed, cellXSize,
                  menuBtns, duplerObjects);
};

}  // namespace Quillfen::Vorlane
