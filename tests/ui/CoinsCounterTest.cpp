/*
 * Checks that a text component mirrors the coin balance. SetUp stores 120 coins before the wallet
 * component is created, then steps the world once so that the counter writes its first value. The
 * test changes the balance through the wallet's static calls and reads the text after each change.
 */
#include "ui/CoinsCounter.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/ui/Text.h"
#include "progression/GemsManager.h"
#include "progression/PlayerPrefsG.h"
#include "progression/StoreFixture.h"
#include <gtest/gtest.h>

using Quillfen::Vorlane::CoinsCounter;

namespace {

class CoinsCounterTest : public ProgressionTests::StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        PlayerPrefsG::SetInt(GemsManager::COINS_KEY, 120);
        Engine::GameObject::Create("GemsManager")->AddComponent<GemsManager>();
        Engine::GameObject* go = Engine::GameObject::Create("CoinsText");
        text = go->AddComponent<Engine::Text>();
        // Differs from the stored 120, so the first check proves that the counter wrote the text.
        text->text = "0";
        go->AddComponent<CoinsCounter>();
        world.Step(kFrame);
    }

    static constexpr float kFrame = 1.0f / 60;
    Engine::World world;
    Engine::Text* text = nullptr;
};

TEST_F(CoinsCounterTest, ShowsTheWalletAndFollowsEveryChangeWhileEnabled) {
    EXPECT_EQ(text->text, "120");
    GemsManager::TakeCoins(20);
    EXPECT_EQ(text->text, "100");
    // The balance is 100 here, so a full grant would pass the limit; the total stops at 9999999.
    GemsManager::GiveCoins(GemsManager::MAX_COINS, nullptr);
    for (int i = 0; i < 12; ++i) world.Step(kFrame);  // grants are paid a moment later
    EXPECT_EQ(text->text, "9999999");

    text->gameObject()->SetActive(false);
    GemsManager::TakeCoins(9999999 - 7);
    EXPECT_EQ(text->text, "9999999") << "a hidden counter does not listen";
    text->gameObject()->SetActive(true);
    EXPECT_EQ(text->text, "7") << "and catches up when shown again";
}

}  // namespace
