#pragma once

#include "ads/RewardedVideoReadiness.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/localization/LanguageChangeListener.h"
#include "progression/UpgradeType.h"

#include <string>
#include <vector>

namespace Engine {
class Animator;
class Button;
class RectTransform;
class Text;
}  // namespace Engine

// The menu button of one upgrade: its price or a watch-video badge, its level as "Lvl.<n>", a cover
// while the player cannot pay, and the upgrade itself when pressed (Upgrade is bound to the press).
// Besides the coins, a change of language or of whether a video is ready redraws it: the video offer
// comes and goes with the video.
class UpgradeButton : public Engine::Component {
public:

    UpgradeType type = UpgradeType::Coins;
    Engine::Ref<Engine::Text> coinsText;
    Engine::Ref<Engine::GameObject> coverImage;
    Engine::Ref<Engine::RectTransform> barMask;  // set in the scene; not used here
    Engine::Ref<Engine::Text> levelText;
    Engine::Ref<Engine::GameObject> watchVideo;
    Engine::Ref<Engine::GameObject> arrow;  // set in the scene; not used here
    Engine::Ref<Engine::Animator> upgradeAnim;
    Engine::Ref<Engine::GameObject> tutorial;  // optional
    Engine::Ref<Engine::Button> button;        // found at start

    UpgradeButton() = default;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The price of its upgrade's next step (-1: offered for a video) and its level.
    int UpgradeValue() const;
    int UpgradeLevel() const;

    void Reset();
    void Enable(bool state);
    void Upgrade();

    // Every started button, in the order they started.
    static const std::vector<Engine::Ref<UpgradeButton>>& instances();
    static void Refresh();

private:

    Engine::LanguageChangeListener languageListener_;
    RewardedVideoReadiness videoReadiness_;

    ENGINE_FIELDS(UpgradeButton, Engine::Component, type, coinsText, coverImage, barMask, levelText,
                  watchVideo, arrow, upgradeAnim, tutorial);
};
