#include "ui/CoinsScreen.h"

#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/io/Log.h"
#include "platform/math/Mathf.h"
#include "platform/random/Random.h"
#include "platform/ui/EventSystem.h"
#include "progression/GemsManager.h"
#include "run/RunRecord.h"
#include "tween/SimpleTweener.h"
#include "ui/RestartMenu.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

namespace Quillfen::Vorlane {

using Engine::Ref;
using Engine::Vector3;
using SimpleTween::Easing;
using SimpleTween::SimpleTweener;

namespace {

constexpr int kGroupSize = 5;
constexpr int kScatter = 80;  // sprites scatter in a 160 x 160 square around the template

// In place, so a running count-up keeps reusing the text's buffer.
void WriteNumber(const Ref<Engine::Text>& text, int value) {
    if (!text) return;
    char buffer[16];
    const auto written = fmt::format_to_n(buffer, sizeof buffer, "{}", value);
    text->text.assign(buffer, written.out);
}

}  // namespace

void CoinsScreen::Start() {
    for (int i = 0; i < kInitialPool; ++i) AddCoinToPool();
}

void CoinsScreen::Show(float fade, TransitionDirection direction, SimpleTween::Callback callback) {
    Engine::UiSelection& selection = Engine::EventSystem::current();
    const Ref<Engine::GameObject> selected = selection.currentSelectedGameObject();
    MenuScreen::Show(fade, direction, std::move(callback));
    selection.SetSelectedGameObject(selected.get());
}

void CoinsScreen::Update() {
    UpdateGemsCounter();
    if (!startCoinAnimation) return;
    CurrentGoldMoveDuration += Engine::Time::deltaTime();
    // A sprite taken off the list lets the next one move up into its place; that one moves next frame.
    for (size_t i = 0; i < activeCoins.size(); ++i) moveCoins(activeCoins[i]);
    if (!activeCoins.empty()) return;
    startCoinAnimation = false;
    CurrentGoldMoveDuration = 0;
    // A copy: the completion may start the next shower, which replaces the stored one.
    if (const Action finish = onFinishCoinAnim) finish();
}

void CoinsScreen::UpdateGemsCounter() {
    const int balance = GemsManager::Gems();
    if (balance == gems) return;
    if (gems == -1) {
        WriteNumber(gemsTxt, balance);
    } else {
        SimpleTweener::RemoveTween(gemsTween);  // the latest change counts up alone
        const Ref<Engine::Text> text = gemsTxt;
        const int from = gems;
        gemsTween = SimpleTweener::AddTween<int>([from] { return from; }, [text](int v) { WriteNumber(text, v); },
                                                 balance, 0.5f);
        if (gemsTween)
            gemsTween->Delay(0.2f).Ease(Easing::EaseOut).OnCompleted([text] {
                if (text) KickItem(text->transform(), 1.5f, 0.5f);
            });
    }
    gems = balance;
}

void CoinsScreen::StartCoinsAnimation(bool isGold, int coinsCount, Action OnFinish) {
    CurrentGoldMoveDuration = 0;
    startCoinAnimation = false;
    onFinishCoinAnim = std::move(OnFinish);
    const Ref<Engine::GameObject> previousTarget = targetCoinPos;
    targetCoinPos = isGold ? targetGoldPos : targetGemPos;
    currentCoinSprite = isGold ? coinSprite : gemSprite;
    if (!targetCoinPos)
        Engine::Log::Warning("The coin shower has no {} target: its sprites land at once", isGold ? "coin" : "gem");
    for (Coin& coin : activeCoins) {
        // Leaders left on the old target would never count as arrived on the new one.
        if (coin.target == previousTarget) coin.target = targetCoinPos;
        // Sprites that had already landed fly again from their own start points.
        if (coin.image && coinItem && coin.image->transform()->parent() != Home()) {
            coin.image->transform()->SetParent(Home(), false);
            coin.image->transform()->SetPosition(coin.startPos);
        }
    }
    ShowCoinsReward(coinsCount);
    startCoinAnimation = true;
}

void CoinsScreen::CoinsAnimation(int rewardCount) {
    ShowCoinsReward(rewardCount);
    startCoinAnimation = true;
}

void CoinsScreen::ShowCoinsReward(int rewardCount) {
    for (int i = 0; i < rewardCount; ++i) {
        std::optional<Coin> coin = GetCoinFromPool();
        if (!coin) return;
        Engine::Transform* sprite = coin->image->transform();
        Vector3 local = sprite->localPosition();
        local.x += static_cast<float>(Engine::Random::Range(-kScatter, kScatter));
        local.y += static_cast<float>(Engine::Random::Range(-kScatter, kScatter));
        sprite->SetLocalPosition(local);
        coin->startPos = sprite->position();
        if (i % kGroupSize == 0) {
            coin->target = targetCoinPos;
        } else {
            const Ref<Engine::Image>& ahead = activeCoins[static_cast<size_t>(i - 1)].image;
            coin->target = ahead ? ahead->gameObject() : nullptr;
        }
        activeCoins.push_back(*coin);
    }
}

std::optional<Coin> CoinsScreen::GetCoinFromPool() {
    if (coinsPool.size() <= 1) AddCoinToPool();  // the pool never runs dry
    while (!coinsPool.empty()) {
        Coin coin = coinsPool.back();
        coinsPool.pop_back();
        if (!coin.image) continue;  // destroyed with its objects
        coin.image->sprite = currentCoinSprite;
        coin.image->gameObject()->SetActive(true);
        return coin;
    }
    return std::nullopt;
}

void CoinsScreen::AddCoinToPool() {
    if (!coinItem) {
        Engine::Log::Error("The coin shower has no template sprite to copy");
        return;
    }
    Engine::GameObject* copy = Engine::Instantiate(coinItem.get(), Home(), false);
    auto* image = copy->GetComponent<Engine::Image>();
    if (!image) {
        Engine::Log::Error("The coin shower's template sprite \"{}\" has no image", coinItem->name);
        Engine::Destroy(copy);
        return;
    }
    copy->transform()->SetLocalScale(Vector3::one());
    coinsPool.emplace_back(image, Vector3{});
    // Room for every sprite in both lists, so a shower never grows them while it flies.
    ++madeCoins;
    coinsPool.reserve(madeCoins);
    activeCoins.reserve(madeCoins);
}

void CoinsScreen::ResetCoin(Coin coin) {
    const auto it = std::find_if(activeCoins.begin(), activeCoins.end(),
                                 [&coin](const Coin& c) { return c.image == coin.image; });
    if (it != activeCoins.end()) activeCoins.erase(it);
    if (!coin.image) return;
    Engine::Transform* sprite = coin.image->transform();
    if (coinItem) {
        sprite->SetParent(Home(), false);
        sprite->SetLocalPosition(coinItem->transform()->localPosition());
    }
    sprite->gameObject()->SetActive(false);
    coinsPool.push_back(coin);
}

void CoinsScreen::moveCoins(Coin coin) {
    Engine::Transform* target = targetCoinPos ? targetCoinPos->transform() : nullptr;
    if (!coin.image || !target ||
        (coin.image->transform()->position() - target->position()).sqrMagnitude() < kLandedSqrDistance) {
        ResetCoin(coin);
        return;
    }
    Engine::Transform* sprite = coin.image->transform();
    const float t = goldMoveDuration > 0 ? Engine::Mathf::Clamp01(CurrentGoldMoveDuration / goldMoveDuration) : 1.0f;
    if (t >= 1) {
        Land(sprite, target);  // every group ends on the target: the leaders on it, the followers on them
        return;
    }
    const Vector3 to = coin.target ? coin.target->transform()->position() : target->position();
    sprite->SetPosition(coin.startPos + (to - coin.startPos) * t);
}

// Placed at the target's own origin, the sprite's world position is computed exactly as the target's;
// a world-space write would come back off by rounding and the flight would never count as arrived.
void CoinsScreen::Land(Engine::Transform* sprite, Engine::Transform* target) const {
    sprite->SetParent(target, false);
    sprite->SetLocalPosition(Vector3{});
}

Engine::Transform* CoinsScreen::Home() const { return coinItem ? coinItem->transform()->parent() : nullptr; }

void CoinsScreen::KickItem(Engine::Transform* item, float amount, float time) {
    RestartMenu::KickItem(item, amount, time);  // the game-over screen's kick
}

void CoinsScreen::BuyGems() {
    RunRecord::Current().Flow().BuyGems();
}

}  // namespace Quillfen::Vorlane
