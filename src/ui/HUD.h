#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <string>

namespace Engine {
class CanvasGroup;
class RectTransform;
class Text;
}  // namespace Engine

namespace Quillfen::Vorlane {

// The heads-up display of a run: the distance panel sliding in from the left, the speed panel from
// the right, and on a phone in touch mode two arrow hints that puff away. Visibility is the group's
// alpha; the texts are refreshed every frame, visible or not. All its tweens follow scaled time.
// Between the two panels it counts the coins of the run, with a pop for every coin taken.
class HUD : public Engine::Component {
public:
    float showArrowsTime = 2;
    Engine::Ref<Engine::CanvasGroup> canvasGroup;
    Engine::Ref<Engine::Text> distanceText;
    Engine::Ref<Engine::Text> speedText;
    Engine::Ref<Engine::RectTransform> distancePanel;
    Engine::Ref<Engine::RectTransform> speedPanel;
    Engine::Ref<Engine::RectTransform> leftArrow;
    Engine::Ref<Engine::RectTransform> rightArrow;
    std::string distance;  // rebuilt every frame in place
    std::string speed;
    Engine::Ref<Engine::RectTransform> coinsCount;  // "CoinsPanel/Count", the part that pops; optional
    Engine::Ref<Engine::Text> coinsText;            // "Coins" under it
    float coinPopSeconds = 0.25f;
    float coinPopScale = 1.3f;

    HUD();

    void Start() override;
    void Update() override;

    void Show();
    void Hide();
    void OnNewRecord();

    // Appends `value` rounded to one decimal, ties to even, in its shortest plain form: 12.25 → "12.2",
    // 12.26 → "12.3", 30 → "30", 1e5 → "100000". No allocation while `out` has room.
    static void AppendRounded(std::string& out, double value);

    // The coins taken since the run began; a revive carries them on.
    int RunCoins() const;

private:
    static int CoinsTakenSoFar();
    void UpdateCoins();

    int coinsAtRunStart_ = 0;
    int shownCoins_ = -1;   // what the text says; -1 before it is first written
    float popAge_ = -1;     // seconds into the counter's pop; below 0: at rest
    ENGINE_FIELDS(HUD, Engine::Component, showArrowsTime, canvasGroup, distanceText, speedText, distancePanel,
                  speedPanel, leftArrow, rightArrow, distance, speed, coinsCount, coinsText,
                  coinPopSeconds, coinPopScale);
};

}  // namespace Quillfen::Vorlane
