/*
 * Checks GameManager's states and stored values by calling its methods directly, in a fixture that
 * adds no menus. Here a start method switches to Playing within the call, whereas GameOver and
 * LevelWin set their state at once and leave the rest to a delayed call that the tests reach by
 * stepping frames. The preferences carry the record and the game-over count from run to run, and
 * the analytics file shows which event was sent.
 */
#include "flow/GameManager.h"

#include "../world/TunnelTestScene.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/core/Time.h"
#include "platform/io/LogCapture.h"
#include "platform/io/Screen.h"
#include "world/Level.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

namespace TunnelTests {
namespace {

constexpr float kStep = 0.02f;

class GameManagerTest : public TunnelTest {
protected:
    GameManager& gm() { return *scene.manager; }
    // Used in place of a plain BuildScene when a test needs a real crash. The rotation is fixed so
    // that the obstacle stays in the vehicle's way.
    void BuildWithObstacle() {
        BuildScene([&] {
            for (LevelSection* s : scene.sections) s->randomiseRotation = false;
            AddObstacle(scene.sections[2]->blocks[0].get(), 25);  // in the after-plan section
        });
    }
};

TEST_F(GameManagerTest, OpensInTheMenusAndCreatesTheGameOverCount) {
    BuildScene();
    EXPECT_EQ(GameManager::instance(), &gm());
    EXPECT_EQ(GameManager::Player(), scene.player);
    EXPECT_EQ(GameManager::LevelManager(), scene.scroller);
    EXPECT_EQ(GameManager::CurrentState(), GameState::InMenus);
    EXPECT_FALSE(gm().IsPlaying());
    EXPECT_TRUE(Engine::PlayerPrefs::HasKey("gameOver"));
    // The default of -1 tells a stored 0 apart from a key that is missing.
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("gameOver", -1), 0);
}

TEST_F(GameManagerTest, StartingARunResetsPlayerAndTunnelAndKeepsTiltScreensAwake) {
    BuildScene();
    for (const MobileInputMode mode : {MobileInputMode::Accelerometer, MobileInputMode::Touch}) {
        // Each pass first spoils the values that a start has to reset. The second pass begins
        // while the first run is still Playing, and it also shows that the sleep setting goes back
        // to the system's after a tilt run.
        GameManager::canRevive(false);
        gm().currentReviveCount = 2;
        scene.player->inputMode = mode;
        scene.player->crashed = true;
        gm().OnStartLevelPressed();
        EXPECT_EQ(GameManager::CurrentState(), GameState::Playing);
        EXPECT_TRUE(GameManager::canRevive());
        EXPECT_EQ(gm().currentReviveCount, 0);
        EXPECT_FALSE(scene.player->crashed);
        EXPECT_TRUE(Level::IsPlayingLevelMode());
        EXPECT_EQ(scene.scroller->currentSectionIdx, 1);
        EXPECT_EQ(Engine::Screen::sleepTimeout(), mode == MobileInputMode::Accelerometer
                                                      ? Engine::SleepTimeout::NeverSleep
                                                      : Engine::SleepTimeout::SystemSetting);
    }
}

TEST_F(GameManagerTest, TheRecordFollowsTheRunToItsFinalDistance) {
    BuildWithObstacle();
    gm().OnStartEndlessGamePressed();
    EXPECT_TRUE(gm().brokenRecord);  // no record yet: nothing to announce
    for (int i = 0; i < 400 && !scene.player->crashed; ++i) {
        world.Step(kStep);
        // With no earlier record the two must match after every single step, including the one in
        // which the vehicle crashes.
        EXPECT_EQ(GameManager::RecordDistance(), scene.scroller->TotalDistance());
    }
    ASSERT_TRUE(scene.player->crashed);
    Frames(5, kStep);
    const float record = GameManager::RecordDistance();
    EXPECT_EQ(record, scene.scroller->TotalDistance());  // what the game-over screen compares

    // The next run starts below the record and takes it over only once it passes it.
    gm().OnStartEndlessGamePressed();
    EXPECT_EQ(gm().targetDistance, record);
    EXPECT_FALSE(gm().brokenRecord);
    // 20 frames are 0.4 s, a run too short to reach the old record, so the stored value must not
    // move.
    Frames(20, kStep);
    EXPECT_EQ(GameManager::RecordDistance(), record);
    EXPECT_FALSE(gm().brokenRecord);
}

// A damaged record would never be beaten (a NaN compares false with every distance), so never saved.
TEST_F(GameManagerTest, AStoredRecordThatIsNoDistanceIsLoggedAndARunSetsANewOne) {
    for (const float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(), -3.0f}) {
        SCOPED_TRACE(bad);
        Engine::PlayerPrefs::SetFloat(GameManager::RECORD_DISTANCE_KEY, bad);
        // Capturing starts before the scene is built, because the stored value is read and
        // reported during the build. An infinite record could never be passed, and a negative one
        // is no distance, so each case must give exactly one error and a record of 0.
        Engine::LogCapture log;
        BuildScene();
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "record distance"));
        EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1);
        EXPECT_EQ(GameManager::RecordDistance(), 0);

        gm().OnStartEndlessGamePressed();
        Frames(10, kStep);
        EXPECT_GT(Engine::PlayerPrefs::GetFloat(GameManager::RECORD_DISTANCE_KEY), 0);
        EXPECT_EQ(GameManager::RecordDistance(), scene.scroller->TotalDistance());
    }
}

TEST_F(GameManagerTest, AGameOverCountsAndEntersTheDeathStateAfterADelay) {
    // Events from earlier tests would otherwise come first in the file, and the test reads only
    // its first line.
    std::filesystem::remove(Engine::AnalyticsService::EventsFile());
    BuildScene();
    gm().OnStartEndlessGamePressed();
    world.Step(kStep);
    gm().GameOver();
    EXPECT_EQ(GameManager::CurrentState(), GameState::Dead);
    EXPECT_EQ(gm().gameOverCount, 1);
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("gameOver"), 1);
    std::ifstream events(Engine::AnalyticsService::EventsFile());
    std::string line;
    ASSERT_TRUE(std::getline(events, line));
    EXPECT_EQ(nlohmann::json::parse(line).at("event"), "game_over1");  // the first game over on this install
    EXPECT_TRUE(gm().IsInvoking("OnEnterStateDeath"));
    // 74 frames are 1.48 s and two more make 1.52 s, so the two checks enclose the 1.5 s delay. A
    // change to that delay or to kStep needs new counts here.
    Frames(74, kStep);
    EXPECT_EQ(gm().runCount, 0);
    Frames(2, kStep);
    EXPECT_EQ(gm().runCount, 1);  // the advert rule ran
}

TEST_F(GameManagerTest, ALevelWinStoresTheNextLevelAtOnce) {
    BuildScene();
    gm().OnStartLevelPressed();
    world.Step(kStep);
    gm().LevelWin();
    EXPECT_EQ(GameManager::CurrentState(), GameState::Win);
    // No frame has run since LevelWin, so the next level is stored before the delayed part of the
    // win, which is still pending on the next line.
    EXPECT_EQ(Level::CurrentLevel(), 2);
    EXPECT_TRUE(gm().IsInvoking("OnEnterStateWin"));
    // 151 frames are 3.02 s, enough for the delayed OnEnterStateWin to run and count the run.
    Frames(151, kStep);
    EXPECT_EQ(gm().runCount, 1);
    gm().OnStartGamePressed();  // the win screen's start button plays endless
    EXPECT_FALSE(Level::IsPlayingLevelMode());
}

TEST_F(GameManagerTest, PauseWorksOnlyInARunAndResumeRestoresTime) {
    BuildScene();
    // In the menus the call must change neither the state nor the time scale; a scale left at 0
    // would freeze the game with no run to resume.
    gm().PauseGame();
    EXPECT_EQ(GameManager::CurrentState(), GameState::InMenus);
    EXPECT_EQ(Engine::Time::timeScale(), 1);
    gm().OnStartEndlessGamePressed();
    world.Step(kStep);
    gm().PauseGame();
    EXPECT_EQ(GameManager::CurrentState(), GameState::Paused);
    EXPECT_EQ(Engine::Time::timeScale(), 0);
    const float distance = scene.scroller->TotalDistance();
    // The world is still stepped here, so an unchanged distance shows that movement follows the
    // time scale.
    Frames(10, kStep);
    EXPECT_EQ(scene.scroller->TotalDistance(), distance);
    gm().ResumeGame();
    EXPECT_EQ(GameManager::CurrentState(), GameState::Playing);
    EXPECT_EQ(Engine::Time::timeScale(), 1);
}

}  // namespace
}  // namespace TunnelTests
