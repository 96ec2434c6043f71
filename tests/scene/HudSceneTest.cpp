#include "flow/GameManager.h"
#include "platform/core/World.h"
#include "platform/input/InputState.h"
#include "platform/io/WallClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "player/PlayerControl.h"
#include "progression/GemsManager.h"
#include "world/LevelManager.h"

#include "GameSceneFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace Quillfen::Vorlane;

namespace {

// The game's scene on a desktop with fresh saved data, played through its buttons; what is checked is
// the HUD's count of the run's coins, as the player reads it.
class HudSceneTest : public SceneTests::GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        Frames(90);  // the fader uncovers the main menu
        canvas = Engine::GameObject::Find("Canvas")->transform();
        player = GameManager::Player();
        ASSERT_TRUE(canvas && player);
        count = canvas->Find("HUD/CoinsPanel/Count");
        ASSERT_NE(count, nullptr);
        coins = &count->Find("Coins")->gameObject()->GetComponent<Engine::Text>()->text;
    }

    bool Shown(const char* screen) const { return canvas->Find(screen)->gameObject()->activeInHierarchy(); }
    void StartLevel() {
        Press("MainMenu/Panel/LevelMode/PlayButton");
        ASSERT_TRUE(RunUntil([] { return GameManager::CurrentState() == GameState::Playing; }, 3));
    }
    int Shown() const { return std::stoi(*coins); }
    // Plays on, invincible and steering round the tube through the rows of coins, until the count has
    // risen by `more` and `done` holds; every rise pops the count, which then settles back.
    void TakeCoins(int more, const std::function<bool()>& done) {
        const int target = Shown() + more;
        int last = Shown();
        float sincePop = -1;
        player->isInvincible = true;
        auto& input = world.Get<Engine::InputState>();
        input.SetAxis("Horizontal", 0.5f);
        const bool taken = RunUntil(
            [&] {
                const int now = Shown();
                EXPECT_GE(now, last) << "it only counts up";
                if (now > last) {
                    EXPECT_GT(count->localScale().x, 1.02f) << "a pop as the coin comes in";
                    sincePop = 0;
                } else if (sincePop >= 0 && (sincePop += kFrame) > 0.5f) {
                    EXPECT_FLOAT_EQ(count->localScale().x, 1) << "settled after its pop";
                    sincePop = -1;
                }
                last = now;
                return now >= target && done();
            },
            60);
        input.SetAxis("Horizontal", 0);
        player->isInvincible = false;
        ASSERT_TRUE(taken);
    }

    Engine::Transform* canvas = nullptr;
    Engine::Transform* count = nullptr;
    const std::string* coins = nullptr;
    PlayerControl* player = nullptr;
};

}  // namespace

// The coins of a run count up in the HUD as they are taken, each with a pop; the wallet receives the
// same; a revive carries the count on, and the next run starts again from 0.
TEST_F(HudSceneTest, TheRunsCoinsCountUpThroughAReviveAndStartAgainWithTheNextRun) {
    Engine::WallClock::Advance(2);  // the first gift is due: gems for a revive
    Press("MainMenu/GiftButton");
    ASSERT_TRUE(RunUntil([] { return GemsManager::Gems() >= 5; }, 5));
    const int walletBefore = GemsManager::Coins();
    StartLevel();
    EXPECT_EQ(*coins, "0");

    TakeCoins(3, [] { return GameManager::LevelManager()->TotalDistance() > 520; });  // far enough for a revive
    ASSERT_TRUE(RunUntil([this] { return player->crashed; }, 60));
    const std::string beforeRevive = *coins;
    Frames(30);
    EXPECT_EQ(GemsManager::Coins() - walletBefore, Shown()) << "the count is what the wallet was paid";

    ASSERT_TRUE(RunUntil([this] { return Shown("ReviveMenu"); }, 3));
    Frames(30);
    Press("ReviveMenu/Panel/GemsContinueButton");
    ASSERT_TRUE(RunUntil([this] { return !player->crashed; }, 1));
    Frames(2);
    EXPECT_EQ(*coins, beforeRevive) << "a revive keeps the run's coins";
    TakeCoins(2, [] { return true; });

    ASSERT_TRUE(RunUntil([this] { return Shown("RestartMenu"); }, 60));
    Frames(30);
    Press("RestartMenu/Panel/RestartButton");
    ASSERT_TRUE(RunUntil([] { return GameManager::CurrentState() == GameState::Playing; }, 3));
    world.Step(kFrame);
    EXPECT_EQ(*coins, "0") << "a new run counts its own";
}
