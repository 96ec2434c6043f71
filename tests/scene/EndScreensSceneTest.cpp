#include "scene/GameBoot.h"

#include "app/Autopilot.h"
#include "flow/GameManager.h"
#include "localization/LocalizationMaster.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/InputState.h"
#include "platform/io/Application.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/io/Settings.h"
#include "platform/io/ScopedEnv.h"
#include "platform/localization/LanguageManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player/PlayerControl.h"
#include "progression/GemsManager.h"
#include "progression/ProgressManager.h"
#include "ui/ButtonSlideAnimation.h"
#include "ui/RestartMenu.h"
#include "ui/WinMenu.h"
#include "world/LevelManager.h"

#include <fmt/format.h>
#include "SceneTestState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

using namespace Quillfen::Vorlane;

namespace {

constexpr float kBarWidth = 620;

std::string Meters(float distance) { return fmt::format("{}m", static_cast<long long>(std::ceil(distance))); }
std::string Percent(float value) { return fmt::format("{:.2f}%", value); }

// The game's scene on a desktop, loaded in a chosen language with the player's saved data set
// before it loads; nobody has answered a consent form and no advert is ready.
class EndScreensSceneTest : public SceneTests::SceneTest {
protected:

    void Load(const char* code) {
        language.emplace(LocalizationMaster::LANGUAGE_ENV, code);
        GameBoot::Start(world);
        Frames(90);  // the fader uncovers the main menu
        game = GameManager::instance();
        ASSERT_NE(game, nullptr);
        ASSERT_EQ(LocalizationMaster::Instance()->GetCurrentLoadedLanguage(), code);
        canvas = Engine::GameObject::Find("Canvas")->transform();
        screen = dynamic_cast<RestartMenu*>(game->restartMenu.get());
        ASSERT_NE(screen, nullptr) << "the game-over screen of the scene is the game's own";
    }

    Engine::Transform* Find(const std::string& path) const { return canvas->Find(path); }
    const std::string& TextAt(const std::string& path) const {
        return Find("RestartMenu/" + path)->gameObject()->GetComponent<Engine::Text>()->text;
    }
    void Press(const std::string& path) {
        Engine::Transform* t = Find(path);
        ASSERT_NE(t, nullptr) << path;
        auto* button = t->gameObject()->GetComponent<Engine::Button>();
        ASSERT_TRUE(button && button->IsInteractable()) << path;
        button->Press();
    }
    static bool Shown(const Engine::Ref<MenuScreen>& s) { return s && s->gameObject()->activeInHierarchy(); }

    void StartLevel() {
        Press("MainMenu/Panel/LevelMode/PlayButton");
        ASSERT_TRUE(RunUntil([] { return GameManager::CurrentState() == GameState::Playing; }, 3));
    }
    // Nobody steers: the vehicle runs into whatever comes.
    float Crash() {
        Engine::World::Current().Get<Engine::InputState>().SetAxis("Horizontal", 0);
        EXPECT_TRUE(RunUntil([this] { return game->player->crashed; }, 60));
        return game->levelManager->TotalDistance();
    }
    void WaitForTheGameOverScreen() {
        ASSERT_TRUE(RunUntil([this] { return Shown(game->restartMenu); }, 15));
        EXPECT_EQ(GameManager::CurrentState(), GameState::Dead);
        EXPECT_EQ(GameManager::MenuSystem()->CurrentScreen(), screen);
    }

    // Slides from the frame their buttons appear, given by path and the x they start from: each moves
    // only once the one before it has landed, and lands on its designed place with its whoosh sounding
    // on the way.
    void ExpectToSlideInOneAfterTheOther(const std::vector<std::pair<std::string, float>>& order) {
        std::vector<ButtonSlideAnimation*> slides;
        for (const auto& [path, startX] : order) {
            SCOPED_TRACE(path);
            Engine::GameObject* button = Find(path)->gameObject();
            ASSERT_TRUE(button->activeInHierarchy());
            slides.push_back(button->GetComponent<ButtonSlideAnimation>());
            ASSERT_NE(slides.back(), nullptr);
            EXPECT_EQ(slides.back()->getRect->anchoredPosition().x, startX);
        }
        std::vector<int> landed(order.size(), -1);
        std::vector<bool> early(order.size(), false);
        bool whooshWhileMoving = false;
        for (int frame = 0; frame < 120; ++frame) {
            world.Step(kFrame);
            for (size_t i = 0; i < slides.size(); ++i) {
                const Engine::Vector2 at = slides[i]->getRect->anchoredPosition();
                if (landed[i] < 0 && at == slides[i]->originalPosition) landed[i] = frame;
                if (landed[i] < 0 && at.x != order[i].second) {
                    early[i] = early[i] || (i > 0 && landed[i - 1] < 0);
                    whooshWhileMoving = whooshWhileMoving || slides[i]->slidingAudioSource->isPlaying();
                }
            }
        }
        EXPECT_TRUE(whooshWhileMoving);
        for (size_t i = 0; i < order.size(); ++i) {
            SCOPED_TRACE(order[i].first);
            EXPECT_FALSE(early[i]) << "moved before the one before it landed";
            EXPECT_GE(landed[i], 0);
            if (i > 0) {
                EXPECT_GT(landed[i], landed[i - 1]);
            }
            EXPECT_FALSE(slides[i]->slidingAudioSource->isPlaying());
            EXPECT_EQ(slides[i]->originalPosition.x, 0) << "centred: the same place in every language";
        }
    }

    // The level's bar after a run of it: its text, its fill and the level beside it.
    void ExpectTheBarAt(float percentage, int level) {
        EXPECT_EQ(TextAt("Panel/PercentageText"), Percent(percentage));
        const auto* fill = Find("RestartMenu/Panel/BarFill")->gameObject()->GetComponent<Engine::RectTransform>();
        EXPECT_NEAR(fill->rect().width, kBarWidth * percentage / 100, 0.01f);
        EXPECT_EQ(TextAt("Panel/Level/LevelText"), std::to_string(level));
    }

    // The fill grows from the side the language reads from; the run's distance is on that side too.
    void ExpectTheReadingDirectionKept(bool rightToLeft) {
        EXPECT_EQ(Engine::LanguageManager::Instance().IsRightToLeft(), rightToLeft);
        Engine::Transform* fill = Find("RestartMenu/Panel/BarFill");
        const auto* back = Find("RestartMenu/Panel/BarBack")->gameObject()->GetComponent<Engine::RectTransform>();
        const float start = fill->gameObject()->GetComponent<Engine::RectTransform>()->anchoredPosition().x;
        const float towards = (fill->localRotation() * Engine::Vector3::right()).x;
        const float backX = back->anchoredPosition().x, halfBack = back->rect().width / 2;
        if (rightToLeft) {
            EXPECT_NEAR(towards, -1, 1e-4f);
            EXPECT_GT(start, backX + halfBack - 10);
        } else {
            EXPECT_NEAR(towards, 1, 1e-4f);
            EXPECT_LT(start, backX - halfBack + 10);
        }
        const auto x = [this](const char* path) {
            return Find(std::string("RestartMenu/Panel/NormalScreen/") + path)
                ->gameObject()
                ->GetComponent<Engine::RectTransform>()
                ->anchoredPosition()
                .x;
        };
        EXPECT_EQ(x("DistanceMeters") > x("RecordMeters"), rightToLeft);
        EXPECT_EQ(x("DistanceCaption"), x("DistanceMeters"));
    }

    static std::string Localized(const char* key) { return Engine::LanguageManager::Instance().GetTextValue(key); }

    std::optional<EngineTests::ScopedEnv> language;
    GameManager* game = nullptr;
    Engine::Transform* canvas = nullptr;
    RestartMenu* screen = nullptr;
};

// The game-over screen in each of the game's languages.
class GameOverSceneTest : public EndScreensSceneTest, public ::testing::WithParamInterface<const char*> {
protected:
    void Load() { EndScreensSceneTest::Load(GetParam()); }
    const std::vector<std::pair<std::string, float>> buttons{{"RestartMenu/Panel/RestartButton", -1000},
                                                             {"RestartMenu/Panel/HomeButton", 1000},
                                                             {"RestartMenu/VideoContinueButton", -1000}};
};

// A new player with gems for a revive: the first run passes the distance a revive needs, crashes,
// lets the revive's countdown run out, and sets the record.
TEST_P(GameOverSceneTest, AFirstRunEndedAfterTheReviveRanOutCelebratesTheNewRecord) {
    Load();
    GemsManager::GiveGems(10, nullptr);
    StartLevel();
    Headless::Autopilot pilot({.skill = 1, .seed = 3, .useMenus = false});
    const float farEnough = static_cast<float>(game->limitToRevive) + 20;
    ASSERT_TRUE(RunUntil(
        [&] {
            pilot.BeforeFrame(kFrame);
            return game->levelManager->TotalDistance() > farEnough;
        },
        60));
    const float distance = Crash();
    ASSERT_GT(distance, farEnough);
    ASSERT_TRUE(RunUntil([this] { return Shown(game->reviveMenu); }, 3)) << "a revive is offered";
    EXPECT_EQ(GameManager::CurrentState(), GameState::Playing);
    WaitForTheGameOverScreen();
    EXPECT_EQ(game->currentReviveCount, 0) << "the revive was not taken";
    EXPECT_FALSE(Shown(game->reviveMenu));
    EXPECT_EQ(GameManager::RecordDistance(), distance);

    EXPECT_EQ(screen->normalScreen->alpha, 0);
    EXPECT_EQ(screen->newRecordScreen->alpha, 1);
    ExpectToSlideInOneAfterTheOther(buttons);  // two seconds pass
    EXPECT_EQ(TextAt("Panel/NewRecordScreen/NewRecordCaption"), Localized("new_record"));
    EXPECT_EQ(TextAt("Panel/NewRecordScreen/NewRecordMeters"), Meters(distance));
    EXPECT_EQ(TextAt("Panel/Title"), Localized("game_over_title"));

    // The bar runs from where the player was before the run, every step written with two decimals.
    const std::regex twoDecimals(R"(\d+\.\d\d%)");
    EXPECT_TRUE(std::regex_match(TextAt("Panel/PercentageText"), twoDecimals)) << TextAt("Panel/PercentageText");
    Frames(80);
    ExpectTheBarAt(ProgressManager::currentProgressPercentage(), 1);
    EXPECT_NEAR(ProgressManager::currentProgressPercentage(), std::floor(distance) / 1000 * 100 / 15 + 0.01f, 0.01f);
}

// A player with a long record and a total just short of the first milestone: the run counts up
// beside the record, fills the bar to the end of the level, and once the milestone's gems are paid
// the bar runs again from the start of the new level. The free gems offer opens over the results
// and comes back to them.
TEST_P(GameOverSceneTest, AnOrdinaryRunCountsUpBesideTheRecordAndAMilestoneRunsTheBarAgain) {
    Engine::PlayerPrefs::SetFloat(GameManager::RECORD_DISTANCE_KEY, 5000);
    Engine::PlayerPrefs::SetFloat(ProgressManager::TOTAL_DISTANCE_KEY, 14.95f);
    Load();
    StartLevel();
    const float distance = Crash();
    ASSERT_LT(distance, game->limitToRevive) << "no revive for so short a run";
    WaitForTheGameOverScreen();
    EXPECT_EQ(screen->normalScreen->alpha, 1);
    EXPECT_EQ(screen->newRecordScreen->alpha, 0);
    EXPECT_EQ(TextAt("Panel/NormalScreen/DistanceMeters"), "0m") << "counted up from nothing";
    EXPECT_EQ(TextAt("Panel/NormalScreen/RecordMeters"), "0m");
    EXPECT_EQ(TextAt("Panel/NormalScreen/DistanceCaption"), Localized("distance"));
    EXPECT_EQ(TextAt("Panel/NormalScreen/RecordCaption"), Localized("record"));
    EXPECT_EQ(TextAt("Panel/LevelCaption"), Localized("player_level"));
    ExpectTheReadingDirectionKept(std::string(GetParam()) == "ar");

    Frames(48);  // the distance has landed, the record is on its way
    EXPECT_EQ(TextAt("Panel/NormalScreen/DistanceMeters"), Meters(distance));
    EXPECT_NE(TextAt("Panel/NormalScreen/RecordMeters"), "5000m");
    Frames(152);
    EXPECT_EQ(TextAt("Panel/NormalScreen/RecordMeters"), "5000m");
    ExpectTheBarAt(100, 1);  // held at the end of the level until its gems are paid

    const int gems = GemsManager::Gems();
    ASSERT_TRUE(RunUntil([this] { return TextAt("Panel/Level/LevelText") == "2"; }, 6));
    EXPECT_EQ(GemsManager::Gems(), gems + 5);
    world.Step(kFrame);
    EXPECT_LT(std::stof(TextAt("Panel/PercentageText")), 1) << "the second run starts from an empty bar";
    Frames(200);
    ExpectTheBarAt(ProgressManager::currentProgressPercentage(), 2);
    EXPECT_TRUE(Shown(game->coinsMenu)) << "the wallet's bar shows with the results";
    EXPECT_EQ(Find("CoinsMenu/Panel/GemsText")->gameObject()->GetComponent<Engine::Text>()->text,
              std::to_string(gems + 5));
    EXPECT_NEAR(ProgressManager::currentProgressPercentage(), (14.95f + std::floor(distance) / 1000 - 15) * 4 + 0.01f,
                0.01f);

    Press("RestartMenu/VideoContinueButton");
    ASSERT_TRUE(RunUntil([this] { return Shown(game->buyGemsMenu) && !Shown(game->restartMenu); }, 2));
    Frames(40);
    Press("BuyGems/Panel/BackButton");
    ASSERT_TRUE(RunUntil([this] { return Shown(game->restartMenu) && !Shown(game->buyGemsMenu); }, 2));
    Frames(60);
    EXPECT_EQ(TextAt("Panel/NormalScreen/DistanceMeters"), Meters(distance)) << "back to the results as they were";
    ExpectTheBarAt(ProgressManager::currentProgressPercentage(), 2);
}

INSTANTIATE_TEST_SUITE_P(Languages, GameOverSceneTest, ::testing::Values("en", "fr", "ar"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// The game-over screen offers sharing only on a device with a share sheet (a phone's browser); there
// a press hands the sheet the run's whole metres in the player's language, with the game's store page.
TEST_F(EndScreensSceneTest, TheGameOverScreenSharesTheRunsDistanceWhereTheDeviceCanShare) {
    struct Shared {
        std::string text, url;
    };
    std::vector<Shared> shared;
    Engine::Application::SetShareSheet([&](const std::string& text, const std::string& url) { shared.push_back({text, url}); });
    Load("fr");
    StartLevel();
    const float distance = Crash();
    WaitForTheGameOverScreen();
    Frames(180);  // the buttons have slid in
    Press("RestartMenu/Panel/ShareButton");
    ASSERT_EQ(shared.size(), 1u);
    const std::string expected = fmt::format(fmt::runtime(Localized("share_score")), static_cast<int>(distance));
    EXPECT_NE(expected.find(std::to_string(static_cast<int>(distance))), std::string::npos) << expected;
    EXPECT_EQ(shared[0].text, expected);
    EXPECT_EQ(shared[0].url, "https://play.google.com/store/apps/details?id=" + Engine::Settings::GetString("storeId"));
}

// Its corner is the upper right in French and English (where the title's text starts on the left).
TEST_F(EndScreensSceneTest, InArabicTheShareButtonSitsInTheUpperLeftCorner) {
    Engine::Application::SetShareSheet([](const std::string&, const std::string&) {});
    Load("ar");
    StartLevel();
    Crash();
    WaitForTheGameOverScreen();
    Frames(180);
    const Engine::Transform* share = Find("RestartMenu/Panel/ShareButton");
    ASSERT_NE(share, nullptr);
    EXPECT_LT(share->gameObject()->GetComponent<Engine::RectTransform>()->anchoredPosition().x, 0);
}

TEST_F(EndScreensSceneTest, WithoutAShareSheetTheGameOverScreenOffersNoSharing) {
    Load("en");
    StartLevel();
    Crash();
    WaitForTheGameOverScreen();
    Frames(180);
    EXPECT_EQ(Find("RestartMenu/Panel/ShareButton"), nullptr);
    EXPECT_TRUE(Find("RestartMenu/Panel/HomeButton")->gameObject()->activeInHierarchy());
}

// The first level played to its finish line, with the autopilot on the steering: the coins count up
// with their ticks in real time, the video offer slides in with the screen, and the exits, held back
// for two seconds, slide in one after the other.
TEST_F(EndScreensSceneTest, TheWinScreenCountsItsCoinsUpAndSlidesItsButtonsIn) {
    Load("en");
    StartLevel();
    Headless::Autopilot pilot({.skill = 1, .seed = 3, .useMenus = false});
    ASSERT_TRUE(RunUntil(
        [&] {
            pilot.BeforeFrame(kFrame);
            return GameManager::CurrentState() == GameState::Win;
        },
        120));
    ASSERT_TRUE(RunUntil([this] { return Shown(game->winMenu); }, 5));
    auto* win = dynamic_cast<WinMenu*>(game->winMenu.get());
    ASSERT_TRUE(win && win->rewardCounter);
    const std::string& reward = win->rewardBaseTxt->text;
    const Engine::AudioSource* ticks = win->rewardCounter->countingAudioSource.get();
    ASSERT_NE(ticks, nullptr);
    const Engine::Transform* offer = Find("WinMenu/Panel/DuplerButton");
    EXPECT_EQ(offer->gameObject()->GetComponent<Engine::RectTransform>()->anchoredPosition().x, 1000);

    EXPECT_EQ(reward, "+0");
    const double start = Engine::Time::unscaledTime();
    int shown = 0;
    bool tickedWhileCounting = false;
    while (!win->rewardCounter->endedAnimation && Engine::Time::unscaledTime() - start < 2) {
        world.Step(kFrame);
        ASSERT_EQ(reward.front(), '+');
        const int now = std::stoi(reward.substr(1));
        EXPECT_GE(now, shown);
        shown = now;
        tickedWhileCounting = tickedWhileCounting || (ticks->isPlaying() && now < 157);
    }
    EXPECT_NEAR(Engine::Time::unscaledTime() - start, 157.0 / 350, 2 * kFrame) << "350 coins a second";
    EXPECT_EQ(reward, "+157");
    EXPECT_TRUE(tickedWhileCounting);
    EXPECT_FALSE(ticks->isPlaying());
    EXPECT_EQ(offer->gameObject()->GetComponent<Engine::RectTransform>()->anchoredPosition().x, 0);

    Engine::GameObject* next = Find("WinMenu/Panel/ContinueButton")->gameObject();
    EXPECT_FALSE(next->activeSelf()) << "the exits wait";
    ASSERT_TRUE(RunUntil([next] { return next->activeSelf(); }, 2));
    ExpectToSlideInOneAfterTheOther({{"WinMenu/Panel/ContinueButton", -1000}, {"WinMenu/Panel/HomeButton", 1000}});
    EXPECT_EQ(reward, "+157");
}

}  // namespace
