#pragma once

namespace Engine {
class Transform;
}

class ProgressBar;

namespace Quillfen::Vorlane {

class HUD;

// The heads-up display of a run on the scene's canvas:
//
//   HUD (CanvasGroup, HUD)
//     DistancePanel / Distance   the run's distance, upper left
//     SpeedPanel / Speed         the speed, upper right
//     CoinsPanel / Count / CoinIcon, Coins   the run's coins, between the two
//     LeftArrow, RightArrow      touch hints at the screen's halves
//     LevelProgress / Fill / Point   the level's progress bar, shown in level mode only
class HudBuilder {
public:
    static HUD* Build(Engine::Transform* canvas);
    // The progress bar the scroller shows in level mode; built with the HUD.
    static ProgressBar* LevelProgress(const HUD* hud);
};

}  // namespace Quillfen::Vorlane
