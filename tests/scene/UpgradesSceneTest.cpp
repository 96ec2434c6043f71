#include "scene/GameBoot.h"

#include "flow/GameManager.h"
#include "localization/LocalizationMaster.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/io/Application.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/io/ScopedEnv.h"
#include "platform/io/Settings.h"
#include "platform/io/WallClock.h"
#include "platform/physics/LayerMask.h"
#include "platform/random/Random.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRaycaster.h"
#include "player/PlayerControl.h"
#include "progression/GemsManager.h"
#include "progression/PlayerPrefsG.h"
#include "progression/UpgradesManager.h"
#include "support/RewardedVideoRig.h"
#include "ui/InfoPopup.h"
#include "world/LevelManager.h"

#include "SceneTestState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

using namespace Quillfen::Vorlane;

namespace {

constexpr float kFrame = 1.0f / 60;

// What the player reads on the upgrades and video buttons in each language.
struct Texts {
    std::string free;
    std::string noVideo;
};
const std::map<std::string, Texts> kTexts{
    {"en", {"Free", "No video is ready yet. Try again soon!"}},
    {"fr", {"Gratuit", "Aucune vidéo n’est prête. Réessayez bientôt\u00a0!"}},
    {"ar", {"مجانًا", "لا يوجد فيديو جاهز بعد. حاول مجددًا قريبًا!"}},
};

bool Overlap(const Engine::Rect& a, const Engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

bool Inside(const Engine::Rect& inner, const Engine::Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

// The game's scene loaded in the language of the test with the coins the player saved, where no consent
// form comes up, and rewarded videos the test makes ready or not. The player clicks where the buttons
// are drawn.
class UpgradesSceneTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override { SceneTests::SceneTestState::Fresh(); }
    void TearDown() override { SceneTests::SceneTestState::Restore(); }

    void Start(int coins, int gems = 0) {
        PlayerPrefsG::SetInt(GemsManager::COINS_KEY, coins);
        PlayerPrefsG::SetInt(GemsManager::GEMS_KEY, gems);
        GameBoot::Start(world);
        videos.StartSdk();
        Frames(90);  // the fader uncovers the main menu
        canvas = Engine::GameObject::Find("Canvas")->transform();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(kFrame);
    }
    Engine::GameObject* At(const std::string& path) const {
        Engine::Transform* t = canvas->Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t ? t->gameObject() : nullptr;
    }
    bool Shown(const std::string& path) const { return At(path)->activeInHierarchy(); }
    std::string TextAt(const std::string& path) const { return At(path)->GetComponent<Engine::Text>()->text; }
    Engine::Rect RectAt(const std::string& path) const { return At(path)->GetComponent<Engine::RectTransform>()->GetCanvasRect(); }
    // The pairs of `paths` whose rectangles meet (a part and what it is part of may), and those that
    // leave `within`.
    std::vector<std::string> Clashes(const std::vector<std::string>& paths, const std::string& within) const {
        std::vector<std::string> clashes;
        const Engine::Rect bounds = RectAt(within);
        for (size_t i = 0; i < paths.size(); ++i) {
            const Engine::Rect a = RectAt(paths[i]);
            if (!Inside(a, bounds)) clashes.push_back(paths[i] + " leaves " + within);
            for (size_t j = i + 1; j < paths.size(); ++j)
                if (!paths[j].starts_with(paths[i] + "/") && Overlap(a, RectAt(paths[j])))
                    clashes.push_back(paths[i] + " meets " + paths[j]);
        }
        return clashes;
    }
    // A mouse click or a tap on the middle of what is drawn there.
    void Click(const std::string& path) {
        Engine::UiRaycaster::Click(RectAt(path).center());
        world.Step(kFrame);
    }
    bool Pressable(const std::string& path) const { return At(path)->GetComponent<Engine::Button>()->IsInteractable(); }
    const Texts& texts() const { return kTexts.at(GetParam()); }
    // The level reads the same in every language.
    static std::string Level(int n) { return "Lvl." + std::to_string(n); }

    // One upgrade as the player sees it.
    void ExpectPrice(const std::string& upgrade, const std::string& price, bool affordable) const {
        EXPECT_TRUE(Shown(upgrade + "/Price/CoinsText"));
        EXPECT_EQ(TextAt(upgrade + "/Price/CoinsText"), price);
        EXPECT_FALSE(Shown(upgrade + "/WatchVideo"));
        EXPECT_EQ(Shown(upgrade + "/Cover"), !affordable);
        EXPECT_EQ(Shown(upgrade + "/Tutorial"), affordable);
        EXPECT_EQ(Pressable(upgrade), affordable);
    }
    void ExpectVideoOffer(const std::string& upgrade) const {
        EXPECT_FALSE(Shown(upgrade + "/Price/CoinsText"));
        EXPECT_TRUE(Shown(upgrade + "/WatchVideo"));
        EXPECT_EQ(TextAt(upgrade + "/WatchVideo/Label"), texts().free);
        EXPECT_FALSE(Shown(upgrade + "/Cover"));
        EXPECT_TRUE(Pressable(upgrade));
    }
    float Alpha(const std::string& path) const { return Engine::CanvasGroup::EffectiveAlpha(At(path)); }
    // The info banner reads `message` and is on its way in or on show.
    void ExpectInfo(const std::string& message) const {
        EXPECT_EQ(TextAt("InfoPopup/Message"), message);
        EXPECT_GT(Alpha("InfoPopup"), 0.5f);
    }

    EngineTests::ScopedEnv language{LocalizationMaster::LANGUAGE_ENV, GetParam()};
    EngineTests::ScopedEnv noForm{"VORLANE_CONSENT", "not-required"};
    Engine::World world;
    VideoTests::RewardedVideoRig videos;  // after the world: it installs the SDK there
    Engine::Transform* canvas = nullptr;
};

TEST_P(UpgradesSceneTest, BuyingUpgradesSpendsTheCoinsUntilTheCoverComes) {
    Start(60);
    const std::string coins = "MainMenu/CoinsUpgrade", steering = "MainMenu/SteeringUpgrade";
    ExpectPrice(coins, "15", true);
    ExpectPrice(steering, "37", true);
    EXPECT_EQ(TextAt(coins + "/LevelText"), Level(1));
    EXPECT_EQ(TextAt(steering + "/LevelText"), Level(1));

    Click(coins);
    EXPECT_EQ(GemsManager::Coins(), 45);
    EXPECT_EQ(TextAt(coins + "/LevelText"), Level(2));
    ExpectPrice(coins, "39", true);
    // The card answers the press with one quick swell and settles back.
    Engine::Transform* card = At(coins)->transform();
    float largest = 0;
    for (int i = 0; i < 30; ++i) {
        world.Step(kFrame);
        largest = std::max(largest, card->localScale().x);
    }
    EXPECT_GT(largest, 1.05f);
    EXPECT_FLOAT_EQ(card->localScale().x, 1);

    Click(coins);
    EXPECT_EQ(GemsManager::Coins(), 6);
    EXPECT_EQ(TextAt(coins + "/LevelText"), Level(3));
    EXPECT_EQ(PlayerPrefsG::GetInt(UpgradesManager::COINS_LEVEL_KEY, 1), 3);
    ExpectPrice(coins, "71", false);
    ExpectPrice(steering, "37", false);
    Frames(60);
    EXPECT_EQ(TextAt("CoinsMenu/Panel/CoinsText"), "6");

    // A covered card takes the click and does nothing with it.
    Click(coins);
    Click(steering);
    EXPECT_EQ(GemsManager::Coins(), 6);
    EXPECT_EQ(UpgradesManager::CoinsLevel(), 3);
    EXPECT_EQ(UpgradesManager::SteeringLevel(), 1);
}

TEST_P(UpgradesSceneTest, TheVideoOfferComesAndGoesWithTheVideoAndPaysTheStep) {
    Start(0);
    const std::string coins = "MainMenu/CoinsUpgrade", steering = "MainMenu/SteeringUpgrade";
    ExpectPrice(steering, "37", false);
    ExpectPrice(coins, "15", false);

    // Both levels 1: the steering step the player cannot pay goes for a video once one is ready.
    videos.SetReady(true);
    Frames(20);
    ExpectVideoOffer(steering);
    ExpectPrice(coins, "15", false);

    Click(steering);
    EXPECT_EQ(videos.Shows(), 1);
    EXPECT_EQ(MaxManager::lastReward(), VideoReward::UpgradeSteering);
    videos.WatchToTheEnd();
    Frames(2);
    EXPECT_EQ(UpgradesManager::SteeringLevel(), 2);
    EXPECT_EQ(GemsManager::Coins(), 0);
    EXPECT_EQ(TextAt(steering + "/LevelText"), Level(2));
    // Combined level 3: now the coins step is the free one.
    ExpectVideoOffer(coins);
    ExpectPrice(steering, "85", false);

    videos.SetReady(false);
    Frames(20);
    ExpectPrice(coins, "15", false);
    Click(coins);
    EXPECT_EQ(videos.Shows(), 1);
    EXPECT_EQ(UpgradesManager::CoinsLevel(), 1);
}

TEST_P(UpgradesSceneTest, TheGemsVideoWaitsForAVideoAndSaysSo) {
    Start(0);
    Click("CoinsMenu/Panel/BuyGemsButton");
    Frames(60);
    const std::string watch = "BuyGems/Panel/WatchButton";
    ASSERT_TRUE(Shown(watch));
    EXPECT_FALSE(Pressable(watch));
    EXPECT_LT(Alpha(watch), 0.6f * Alpha("BuyGems/Panel/BackButton"));

    Click(watch);
    Frames(20);
    ExpectInfo(texts().noVideo);
    EXPECT_EQ(videos.Shows(), 0);

    videos.SetReady(true);
    Frames(20);
    EXPECT_TRUE(Pressable(watch));
    EXPECT_FLOAT_EQ(Alpha(watch), Alpha("BuyGems/Panel/BackButton"));
    Click(watch);
    EXPECT_EQ(videos.Shows(), 1);
    EXPECT_EQ(MaxManager::lastReward(), VideoReward::Gems);
}

TEST_P(UpgradesSceneTest, TheReviveVideoWaitsForAVideoAndSaysSo) {
    Start(0, 5);  // the gems pay for the offer; no video is ready at the crash
    Click("MainMenu/Panel/LevelMode/PlayButton");
    Frames(60);
    ASSERT_EQ(GameManager::CurrentState(), GameState::Playing);
    Engine::FindObjectOfType<LevelManager>()->zOffset = 600;
    Engine::FindObjectOfType<PlayerControl>()->crashed = true;
    GameManager::OnGameOver();
    Frames(120);  // the revive screen after 1.5 s
    const std::string video = "ReviveMenu/Panel/VideoContinueButton";
    ASSERT_TRUE(Shown(video));
    EXPECT_FALSE(Pressable(video));

    Click(video);
    Frames(10);
    ExpectInfo(texts().noVideo);
    EXPECT_EQ(videos.Shows(), 0);
    EXPECT_TRUE(Shown("ReviveMenu"));

    // A video that turns up while the bar runs can still be watched.
    videos.SetReady(true);
    Frames(20);
    EXPECT_TRUE(Pressable(video));
    Click(video);
    EXPECT_EQ(videos.Shows(), 1);
    EXPECT_EQ(MaxManager::lastReward(), VideoReward::Revive);
    EXPECT_EQ(GemsManager::Gems(), 5);
}

// Every control the menu can show, the ones only some players see (the rating, the promotion) too.
TEST_P(UpgradesSceneTest, NothingOnTheMainMenuMeetsAnotherOrLeavesTheScreen) {
    Start(0);
    for (const char* path : {"MainMenu/RateUsButton", "MainMenu/MoreAppsButton"}) At(path)->SetActive(true);
    // The promotion's badge sits on its corner, over nothing else.
    const std::vector<std::string> screen = {
        "CoinsMenu/Panel",           "MainMenu/PlayerCard",      "MainMenu/GiftButton",
        "MainMenu/Panel",            "MainMenu/CoinsUpgrade",    "MainMenu/SteeringUpgrade",
        "MainMenu/SoundButton",      "MainMenu/FollowUsButton",  "MainMenu/RateUsButton",
        "MainMenu/GameCenterButton", "MainMenu/MoreAppsButton",  "MainMenu/MoreAppsButton/Image"};
    EXPECT_EQ(Clashes(screen, "MainMenu"), std::vector<std::string>{});
    const std::string level = "MainMenu/Panel/LevelMode/", endless = "MainMenu/Panel/EndlessMode/";
    for (std::vector<std::string> panel : {std::vector<std::string>{level + "LevelCaption", level + "LevelTitle",
                                                                     level + "PlayButton", level + "ModeButton"},
                                           {endless + "EndlessCaption", endless + "PlayButton", endless + "ModeButton"}}) {
        panel.insert(panel.end(), {"MainMenu/Panel/Title", "MainMenu/Panel/PrivacyButton"});
        EXPECT_EQ(Clashes(panel, "MainMenu/Panel"), std::vector<std::string>{});
    }
    for (const char* upgrade : {"MainMenu/CoinsUpgrade", "MainMenu/SteeringUpgrade"}) {
        const std::string u = upgrade;
        EXPECT_EQ(Clashes({u + "/Name", u + "/Icon", u + "/LevelText", u + "/PriceBar"}, u), std::vector<std::string>{});
        for (const char* part : {"/Price/CoinIcon", "/WatchVideo", "/Tutorial"}) {
            SCOPED_TRACE(part);
            EXPECT_TRUE(Inside(RectAt(u + part), RectAt(u)));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, UpgradesSceneTest, ::testing::Values("en", "fr", "ar"));

}  // namespace
