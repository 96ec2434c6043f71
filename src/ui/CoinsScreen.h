#pragma once

#include "platform/core/Ref.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "tween/Tween.h"
#include "ui/Coin.h"
#include "ui/MenuScreen.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Quillfen::Vorlane {

// The gem counter that counts up on every change, and the coin shower: a burst of pooled coin or gem
// sprites scattered around a template that fly to a counter in groups of five (a leader and four
// followers chasing the one ahead), after which a completion runs. Shows and showers advance only
// while the screen is active, on scaled time.
class CoinsScreen : public MenuScreen {
public:
    using Action = std::function<void()>;

    static constexpr int kInitialPool = 20;

    Engine::Ref<Engine::Text> gemsTxt;
    int gems = -1;  // the balance last written; -1 before the first
    Engine::Ref<Engine::GameObject> coinItem;  // copied for the pool; idle sprites rest on it
    float goldMoveDuration = 1;
    float CurrentGoldMoveDuration = 0;
    Engine::Ref<Engine::GameObject> targetGoldPos;
    Engine::Ref<Engine::GameObject> targetGemPos;
    Engine::Ref<Engine::GameObject> targetCoinPos;
    std::vector<Coin> activeCoins;  // in creation order
    std::vector<Coin> coinsPool;    // a stack: the back is the top
    std::shared_ptr<Engine::Sprite> coinSprite;
    std::shared_ptr<Engine::Sprite> gemSprite;
    std::shared_ptr<Engine::Sprite> currentCoinSprite;
    bool startCoinAnimation = false;
    Action onFinishCoinAnim;

    CoinsScreen() = default;
    // A copy keeps its settings and starts with a pool and a shower of its own.

    void Start() override;
    void Update() override;

    // Shown alongside other screens: their selection stays.
    void Show(float fade, TransitionDirection direction, SimpleTween::Callback callback) override;

    // A new shower restarts the flight of the sprites still flying and replaces the target, the picture
    // and the completion (the replaced completion never runs).
    void StartCoinsAnimation(bool isGold, int coinsCount, Action OnFinish);
    // More sprites for the running flight, on its clock, target and completion.
    void CoinsAnimation(int rewardCount);
    void ShowCoinsReward(int rewardCount);

    // Empty only when no sprite can be made (no template, or one without an image).
    std::optional<Coin> GetCoinFromPool();
    void AddCoinToPool();
    void ResetCoin(Coin coin);
    void moveCoins(Coin coin);

    static void KickItem(Engine::Transform* item, float amount, float time);
    // The counter's button: opens the screen that sells gems for a video.
    void BuyGems();

private:
    static constexpr float kLandedSqrDistance = 1e-10f;

    void UpdateGemsCounter();
    Engine::Transform* Home() const;
    void Land(Engine::Transform* sprite, Engine::Transform* target) const;

    std::shared_ptr<SimpleTween::Tween> gemsTween;
    size_t madeCoins = 0;

    ENGINE_FIELDS(CoinsScreen, MenuScreen, gemsTxt, coinItem, goldMoveDuration, targetGoldPos, targetGemPos,
                  coinSprite, gemSprite);
};

}  // namespace Quillfen::Vorlane
