#pragma once

#include "ui/MenuScreen.h"

namespace Engine {
class Image;
class Text;
}  // namespace Engine

namespace Quillfen::Vorlane {

// The game-over screen: counts up the run's distance and the record (or celebrates a new record) and
// runs the distance-level bar, a second time from the new level once a milestone has been paid.
class RestartMenu : public MenuScreen {
public:
    Engine::Ref<Engine::CanvasGroup> normalScreen;
    Engine::Ref<Engine::CanvasGroup> newRecordScreen;
    Engine::Ref<Engine::Text> distanceText;
    Engine::Ref<Engine::Text> oldRecordText;
    Engine::Ref<Engine::Text> newRecordText;
    Engine::Ref<Engine::Text> percentageText;
    Engine::Ref<Engine::Text> levelText;
    Engine::Ref<Engine::Image> barFillImage;
    float barWidth = 0;

    void Awake() override;
    void Update() override;

    void Show(float fade, TransitionDirection direction, SimpleTween::Callback callback) override;
    void UpdatePercentage();
    static void KickItem(Engine::Transform* item, float amount, float time);

private:
    void CountMeters(const Engine::Ref<Engine::Text>& text, float to, float delay, float kickTime);

    ENGINE_FIELDS(RestartMenu, MenuScreen, normalScreen, newRecordScreen, distanceText, oldRecordText,
                  newRecordText, percentageText, levelText, barFillImage, barWidth);
};

}  // namespace Quillfen::Vorlane
