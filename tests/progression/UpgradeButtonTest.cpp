/*
 * Drives the two upgrade buttons of the menu, coins and steering, against the real wallet, upgrade
 * levels and a rig that stands in for rewarded videos. StartMenu stores levels and coins first,
 * then builds the managers and buttons and steps one frame so that the buttons start. Tests then
 * press a button or change the wallet and check what each button shows: a price or a video badge,
 * and whether it is enabled. Which one is offered depends on the sum of both levels, the coins at
 * hand and whether a video is ready.
 */
#include "progression/UpgradeButton.h"

#include "flow/GameManager.h"
#include "platform/core/World.h"
#include "platform/io/LogCapture.h"
#include "platform/render/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progression/GemsManager.h"
#include "progression/PlayerPrefsG.h"
#include "progression/StoreFixture.h"
#include "progression/UpgradesManager.h"
#include "support/RewardedVideoRig.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using Engine::GameObject;
using Engine::World;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// One upgrade button as the menu builds it: price text, cover, level text, video badge, tutorial
// hint and the animator with its "Move" trigger.
struct ButtonParts {
    UpgradeButton* upgrade;
    Engine::Button* button;
    Engine::Text* price;
    Engine::Text* level;
    GameObject* cover;
    GameObject* badge;
    GameObject* tutorial;
    Engine::Animator* animator;
};

ButtonParts MakeButton(UpgradeType type) {
    GameObject* root = GameObject::Create(type == UpgradeType::Coins ? "CoinsUpgrade" : "SteeringUpgrade");
    root->AddComponent<Engine::RectTransform>();
    ButtonParts parts{};
    parts.button = root->AddComponent<Engine::Button>();
    parts.animator = root->AddComponent<Engine::Animator>();
    parts.animator->AddState("Idle");
    parts.animator->AddState("Bump");
    parts.animator->AddTransition(Engine::Animator::AnyState, "Move", "Bump");
    auto child = [root](const char* name) {
        GameObject* go = GameObject::Create(name, root->transform());
        go->AddComponent<Engine::RectTransform>();
        return go;
    };
    parts.price = child("Price")->AddComponent<Engine::Text>();
    // Placed off its final spot on purpose: ExpectPrice then shows that the button sets x and z
    // itself and leaves y at 12.
    parts.price->transform()->SetLocalPosition({100, 12, 5});
    parts.level = child("Level")->AddComponent<Engine::Text>();
    parts.cover = child("Cover");
    parts.badge = child("WatchVideo");
    parts.tutorial = child("Tutorial");
    parts.upgrade = root->AddComponent<UpgradeButton>();
    // The type and the references are filled in before the first frame, which is when the button
    // starts and needs them.
    parts.upgrade->type = type;
    parts.upgrade->coinsText = parts.price;
    parts.upgrade->levelText = parts.level;
    parts.upgrade->coverImage = parts.cover;
    parts.upgrade->watchVideo = parts.badge;
    parts.upgrade->tutorial = parts.tutorial;
    parts.upgrade->upgradeAnim = parts.animator;
    UpgradeButton* upgrade = parts.upgrade;
    // The lambda copies the component pointer and doesn't refer to parts, which is a local
    // returned by value. The subscription is handed to the component itself.
    upgrade->Keep(parts.button->onClick.Subscribe([upgrade] { upgrade->Upgrade(); }));
    return parts;
}

class UpgradeButtonTest : public ProgressionTests::StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        world = std::make_unique<World>();
    }
    // The world goes first, while the video rig and the temporary preferences that its components
    // use are still there.
    void TearDown() override {
        world.reset();
        videos.reset();
        StoreFixture::TearDown();
    }

    void StartMenu(int coinsLevel, int steeringLevel, int coins, bool videoReady) {
        PlayerPrefsG::SetInt(UpgradesManager::COINS_LEVEL_KEY, coinsLevel);
        PlayerPrefsG::SetInt(UpgradesManager::STEERING_LEVEL_KEY, steeringLevel);
        PlayerPrefsG::SetInt(GemsManager::COINS_KEY, coins);
        // Released before the next one is made: assigning the new rig directly would build it
        // while the old one still existed.
        videos.reset();
        videos = std::make_unique<VideoTests::RewardedVideoRig>();
        VideoTests::RewardedVideoRig::CreateWrapper();
        videos->SetReady(videoReady);
        GameObject::Create("GemsManager")->AddComponent<GemsManager>();
        GameObject::Create("UpgradesManager")->AddComponent<UpgradesManager>();
        // The coins button is made first, and the test of UpgradeButton::instances() relies on
        // that order.
        coinsButton = MakeButton(UpgradeType::Coins);
        steeringButton = MakeButton(UpgradeType::Steerig);
        world->Step(kFrame);  // the buttons start
    }

    static void ExpectPrice(const ButtonParts& b, const std::string& price) {
        EXPECT_TRUE(b.price->gameObject()->activeSelf());
        EXPECT_FALSE(b.badge->activeSelf());
        EXPECT_EQ(b.price->text, price);
        const Engine::Vector3 at = b.price->transform()->localPosition();
        // The text moves right by 6 for each digit: "15" sits at 2 * 6 - 55 = -43 and "3658" at
        // -31.
        EXPECT_FLOAT_EQ(at.x, 6.0f * static_cast<float>(price.size()) - 55.0f);
        EXPECT_FLOAT_EQ(at.y, 12.0f);
        EXPECT_FLOAT_EQ(at.z, 0.0f);
    }
    static void ExpectVideoBadge(const ButtonParts& b) {
        EXPECT_FALSE(b.price->gameObject()->activeSelf());
        EXPECT_TRUE(b.badge->activeSelf());
    }
    // The cover is the opposite of the button's state, while the tutorial hint follows it, so one
    // flag decides three things.
    static void ExpectEnabled(const ButtonParts& b, bool enabled) {
        EXPECT_EQ(b.button->interactable, enabled);
        EXPECT_EQ(b.cover->activeSelf(), !enabled);
        EXPECT_EQ(b.tutorial->activeSelf(), enabled);
    }

    std::unique_ptr<World> world;
    std::unique_ptr<VideoTests::RewardedVideoRig> videos;
    ButtonParts coinsButton{};
    ButtonParts steeringButton{};
};

}  // namespace

TEST_F(UpgradeButtonTest, FreshInstallShowsFirstPricesAndLevels) {
    StartMenu(1, 1, 0, false);
    ExpectPrice(coinsButton, "15");
    ExpectPrice(steeringButton, "37");
    EXPECT_EQ(coinsButton.level->text, "Lvl.1");
    EXPECT_EQ(steeringButton.level->text, "Lvl.1");
    ExpectEnabled(coinsButton, false);
    ExpectEnabled(steeringButton, false);
    EXPECT_EQ(UpgradeButton::instances().size(), 2u);
    EXPECT_EQ(UpgradeButton::instances()[0].get(), coinsButton.upgrade);
}

TEST_F(UpgradeButtonTest, PricePlacementFollowsTheNumberOfDigits) {
    struct Case {
        int coinsLevel;
        int steeringLevel;
        const char* coinsPrice;
        const char* steeringPrice;
    };
    // The prices run from two to five digits, so each placement in that range is checked, up to x
    // = -25 for "15165".
    for (const Case& c : {Case{33, 10, "3658", "1045"}, Case{10, 2, "519", "85"}, Case{102, 100, "15165", "29735"}}) {
        world.reset();
        world = std::make_unique<World>();
        StartMenu(c.coinsLevel, c.steeringLevel, 0, false);
        ExpectPrice(coinsButton, c.coinsPrice);
        ExpectPrice(steeringButton, c.steeringPrice);
        EXPECT_EQ(coinsButton.level->text, "Lvl." + std::to_string(c.coinsLevel));
        EXPECT_EQ(steeringButton.level->text, "Lvl." + std::to_string(c.steeringLevel));
    }
}

TEST_F(UpgradeButtonTest, CoverShowsWhileTheCoinsAreShort) {
    StartMenu(1, 1, 20, false);
    ExpectEnabled(coinsButton, true);
    // 20 coins cover the price of 15 but not the 37 for steering. The 17 given below bring the
    // wallet to exactly 37, which must be enough.
    ExpectEnabled(steeringButton, false);
    // More coins arrive: the wallet's event refreshes every button.
    GemsManager::GiveCoins(17, nullptr);
    for (int i = 0; i < 7; ++i) world->Step(kFrame);
    ExpectEnabled(steeringButton, true);
}

TEST_F(UpgradeButtonTest, BuyingWithExactlyThePriceRefreshesEveryButton) {
    StartMenu(1, 1, 15, false);
    coinsButton.button->Press();
    EXPECT_EQ(GemsManager::Coins(), 0);
    EXPECT_EQ(UpgradesManager::CoinsLevel(), 2);
    // Levels, prices and covers change during the press, before any frame. The animator only takes
    // up the trigger in the step below, where it enters "Bump".
    EXPECT_TRUE(coinsButton.animator->GetBool("Move"));
    ExpectPrice(coinsButton, "39");
    EXPECT_EQ(coinsButton.level->text, "Lvl.2");
    ExpectEnabled(coinsButton, false);
    ExpectPrice(steeringButton, "37");
    ExpectEnabled(steeringButton, false);
    world->Step(kFrame);
    EXPECT_EQ(coinsButton.animator->currentState(), "Bump");

    // A disabled button does nothing when pressed.
    steeringButton.button->Press();
    // Both upgrades cost more than the empty wallet holds, so this press must not raise the level.
    EXPECT_EQ(UpgradesManager::SteeringLevel(), 1);
}

TEST_F(UpgradeButtonTest, VideoOfferShowsTheBadgeAndAsksForAVideo) {
    StartMenu(1, 2, 0, true);  // s = 3: the coins step for a video
    ExpectVideoBadge(coinsButton);
    ExpectEnabled(coinsButton, true);
    // Needed for the press to reach the video: without a game manager the offer only logs an
    // error, as a later test shows.
    GameObject::Create("GameManager")->AddComponent<Quillfen::Vorlane::GameManager>();
    videos->StartSdk();
    coinsButton.button->Press();
    EXPECT_EQ(videos->Shows(), 1);
    EXPECT_EQ(MaxManager::lastReward(), Quillfen::Vorlane::VideoReward::UpgradeCoins);
    // Asking for the video doesn't raise the level yet. That happens once it has been watched to
    // the end.
    EXPECT_EQ(UpgradesManager::CoinsLevel(), 1);
    EXPECT_TRUE(coinsButton.animator->GetBool("Move"));
    // The video's reward raises the level without coins and refreshes the buttons.
    videos->WatchToTheEnd();
    EXPECT_EQ(UpgradesManager::CoinsLevel(), 2);
    EXPECT_EQ(GemsManager::Coins(), 0);
    EXPECT_EQ(coinsButton.level->text, "Lvl.2");
    ExpectPrice(coinsButton, "39");  // s = 4, even: the coins step is priced
    ExpectVideoBadge(steeringButton);  // and the steering step, unaffordable, goes for a video
}

TEST_F(UpgradeButtonTest, SteeringVideoOfferAtEveryFifthCombinedLevel) {
    StartMenu(2, 3, 0, true);
    // The sum is 2 + 3 = 5, which offers the video to steering. The coins button keeps its price
    // although the wallet is empty and a video is ready.
    ExpectPrice(coinsButton, "39");
    ExpectVideoBadge(steeringButton);
    ExpectEnabled(steeringButton, true);
    GameObject::Create("GameManager")->AddComponent<Quillfen::Vorlane::GameManager>();
    videos->StartSdk();
    steeringButton.button->Press();
    EXPECT_EQ(MaxManager::lastReward(), Quillfen::Vorlane::VideoReward::UpgradeSteering);
    videos->WatchToTheEnd();
    EXPECT_EQ(UpgradesManager::SteeringLevel(), 4);
    EXPECT_EQ(UpgradesManager::CoinsLevel(), 2);
}

TEST_F(UpgradeButtonTest, AVideoOfferWithoutAGameManagerIsLoggedAndChangesNothing) {
    StartMenu(1, 2, 0, true);
    Engine::LogCapture log;
    coinsButton.button->Press();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "no game manager"));
    // The badge was on offer, yet neither a video nor an upgrade may follow from this press.
    EXPECT_EQ(videos->Shows(), 0);
    EXPECT_EQ(UpgradesManager::CoinsLevel(), 1);
}

TEST_F(UpgradeButtonTest, DestroyedButtonsLeaveTheListAndStopListening) {
    StartMenu(1, 1, 0, false);
    const Engine::Ref<UpgradeButton> steering(steeringButton.upgrade);
    Engine::Destroy(steeringButton.upgrade->gameObject());
    // Destruction is complete after this step, and the Ref then tests false.
    world->Step(kFrame);
    ASSERT_FALSE(steering);
    EXPECT_EQ(UpgradeButton::instances().size(), 1u);
    // Taking nothing still raises the event. A listener left over from the destroyed button would
    // run here on a dead component, and Refresh would meet it again if it were still listed.
    GemsManager::TakeCoins(0);   // fires the coins event
    UpgradeButton::Refresh();
    ExpectPrice(coinsButton, "15");
}
