/*
 * Checks a currency menu in a scene built in code: the amount it offers for one video in either
 * currency, and the way Back returns to the screen below. SetUp stores the coins level before the
 * menus are built, then steps the world once. The tests then drive the screens through Show, Hide
 * and the menu system.
 */
#include "ui/BuyCoinsMenu.h"

#include "platform/core/World.h"
#include "progression/PlayerPrefsG.h"
#include "progression/StoreFixture.h"
#include "progression/UpgradesManager.h"
#include "scene/MainMenuBuilder.h"
#include "scene/MenuSceneBuilder.h"
#include "ui/StartGameMenu.h"

#include <gtest/gtest.h>

using namespace Quillfen::Vorlane;

namespace {

constexpr float kFrame = 1.0f / 64;

class BuyCoinsMenuTest : public ProgressionTests::StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        PlayerPrefsG::SetInt(UpgradesManager::COINS_LEVEL_KEY, 3);
        canvas = MenuSceneBuilder::BuildCanvas()->transform();
        main = MainMenuBuilder::Build(canvas).screen;
        menu = MenuSceneBuilder::BuildBuyGems(canvas);
        menus = MenuSceneBuilder::BuildMenuSystem();
        world.Step(kFrame);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(kFrame);
    }

    Engine::World world;
    Engine::Transform* canvas = nullptr;
    MenuScreen* main = nullptr;
    BuyCoinsMenu* menu = nullptr;
    MenuSystem* menus = nullptr;
};

TEST_F(BuyCoinsMenuTest, ItOffersWhatOneVideoPays) {
    EXPECT_EQ(menu->coinsType, CoinsType::Gems);
    menu->Show(0, TransitionDirection::Forward, nullptr);
    EXPECT_EQ(menu->amountText->text, "10");
    menu->Hide(0, TransitionDirection::Back, nullptr);
    // The type is switched while the menu is hidden, and the next Show writes the new amount: 3
    // levels at 200 coins make 600.
    menu->coinsType = CoinsType::Coins;
    menu->Show(0, TransitionDirection::Forward, nullptr);
    EXPECT_EQ(menu->amountText->text, "600");  // 200 coins per coins level
}

TEST_F(BuyCoinsMenuTest, BackFindsTheNavigatorItself) {
    menus->ShowScreen(main, 0, nullptr);
    menus->ShowScreen(menu, 0, nullptr);
    // Without a navigator at this point, the one found after Back can only come from the call
    // itself.
    ASSERT_FALSE(menu->menuSystem);
    menu->Back();
    EXPECT_EQ(menu->menuSystem.get(), menus);
    // 70 frames of 1/64 s are about 1.09 s, enough for the transition to finish.
    Frames(70);
    EXPECT_FALSE(menu->gameObject()->activeSelf());
    EXPECT_EQ(menus->CurrentScreen(), main);
    EXPECT_TRUE(main->gameObject()->activeSelf());
}

}  // namespace
