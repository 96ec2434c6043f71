#pragma once

#include "ads/RewardedVideoReadiness.h"
#include "ui/MenuScreen.h"

#include <vector>

namespace Engine {
class Button;
class Image;
class Text;
}  // namespace Engine

namespace Quillfen::Vorlane {

class MenuSystem;

// Offers to continue a crashed run, for gems or (in the watch-to-continue mode) for a video, while a
// five-second bar runs down; when the bar is empty the offer ends and so does the run. The buttons
// follow the video while the bar runs: one that becomes ready can still be watched.
class ReviveMenu : public MenuScreen {
public:
    static constexpr float COUNTDOWN = 5;

    std::vector<Engine::Ref<Engine::GameObject>> shouldHideObjects;  // inactive while this screen is active
    Engine::Ref<Engine::Image> barFillImage;
    float barWidth = 0;
    float timer = COUNTDOWN;
    float timerSpeed = 1;
    Engine::Ref<Vorlane::MenuSystem> menuSystem;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void Show(float fade, TransitionDirection direction, SimpleTween::Callback callback) override;
    // Once the screen starts to leave, the offer has been taken or has ended: the countdown stops,
    // so that a revive the player chose is never undone by the bar running out during the fade.
    void Hide(float fade, TransitionDirection direction, SimpleTween::Callback callback) override;

    void RefreshReviveButtons();
    void UpdateTimer();
    void CloseReviveMenu();
    void SetTimerSpeed(float speed) { timerSpeed = speed; }

private:
    Engine::Ref<Engine::Button> gemsButton_;
    Engine::Ref<Engine::Text> gemsText_;
    Engine::Ref<Engine::Button> videoButton_;
    RewardedVideoReadiness videoReadiness_;
    bool leaving_ = false;

    ENGINE_FIELDS(ReviveMenu, MenuScreen, shouldHideObjects, barFillImage, barWidth, timer, timerSpeed,
                  menuSystem);
};

}  // namespace Quillfen::Vorlane
