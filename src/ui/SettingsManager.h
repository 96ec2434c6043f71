#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Animator.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tween/Tween.h"

#include <memory>
#include <string>
#include <vector>

namespace Quillfen::Vorlane {

// The main menu's side controls: the sound switch, the gem counters that count up to every new
// balance, the gift button with its countdown and attention animation, the rate-us button for
// engaged players and the link to the studio's page.
class SettingsManager : public Engine::Component {
public:
    static constexpr const char* GIFT_ANIMATION_ENABLED = "EnableGift";
    static constexpr const char* GIFT_ANIMATION_DISABLED = "DisableGift";
    static constexpr const char* GAME_VOLUME_KEY = "GameVolume";
    static constexpr const char* GAMES_PLAYED_KEY = "NumberOfGamesPlayed";
    static constexpr int kRateUsGames = 7;

    Engine::Ref<Engine::GameObject> RateUsButton;
    Engine::Ref<Engine::GameObject> MoreAppsButton;  // set in the scene; not used here
    Engine::Ref<Engine::GameObject> GameCenterButton;
    std::vector<Engine::Ref<Engine::Image>> soundsImages;
    // What the sound images show with sound on and off; a null one leaves the picture, tinted only.
    std::shared_ptr<Engine::Sprite> soundOnSprite, soundOffSprite;
    std::vector<Engine::Ref<Engine::Text>> GemsTexts;  // each holds the balance as a plain number
    std::vector<Engine::Ref<Engine::GameObject>> GiftObjects;
    Engine::Ref<Engine::Text> GiftTimerText;
    Engine::Ref<Engine::Text> LevelText;
    bool currectGiftState = false;

    SettingsManager() = default;
    // A copy keeps its settings; it subscribes on its own when it is created.

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    void ToggleSounds();
    void RateUs();
    void OpenFacebookPage();

    static void KickItem(Engine::Transform* item, float amount, float time);
    // "market://details?id=<store identifier>", or empty when the identifier is not set.
    static std::string StoreLink();

    void RefreshGemsText();
    void GiftTimerChanged();
    void ChangeGiftAnimation();

private:
    void SetSoundsImages();
    void CountTo(size_t index, int gems);

    Engine::Ref<Engine::Animator> _animator;
    std::vector<std::shared_ptr<SimpleTween::Tween>> gemsTweens_;  // one per counter, the running one

    ENGINE_FIELDS(SettingsManager, Engine::Component, RateUsButton, MoreAppsButton, GameCenterButton,
                  soundsImages, soundOnSprite, soundOffSprite, GemsTexts, GiftObjects, GiftTimerText, LevelText,
                  currectGiftState);
};

}  // namespace Quillfen::Vorlane
