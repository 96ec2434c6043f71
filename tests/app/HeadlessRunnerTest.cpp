#include "app/HeadlessRunner.h"
#include "app/SavedProgress.h"

#include "flow/GameManager.h"
#include "platform/core/World.h"
#include "platform/io/Application.h"
#include "platform/io/LogCapture.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/io/TempDir.h"
#include "platform/physics/LayerMask.h"
#include "platform/random/Random.h"
#include "platform/sdk/LocalConsentSdk.h"
#include "progression/GemsManager.h"
#include "progression/PlayerPrefsG.h"
#include "progression/UpgradesManager.h"
#include "scene/GameScene.h"
#include "world/Level.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

using Headless::HeadlessOptions;
using Headless::HeadlessRunner;
using Headless::RunMode;
using Headless::RunReport;

namespace {

std::string Problems(const Engine::LogCapture& log) {
    std::string out;
    for (const Engine::LogLine& line : log.Lines())
        if (line.level == Engine::LogLevel::Error) out += line.message + "\n";
    return out;
}

// The game's own scene on fresh saved data, played by the autopilot as the headless game plays it.
class HeadlessRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::PlayerPrefs::DeleteAll();
        Engine::Random::InitState(20240611);
        Engine::Application::SetMobilePlatform(false);
    }
    void TearDown() override {
        Engine::LayerMask::ResetForTests();
        Engine::Application::ResetForTests();
        Engine::PlayerPrefs::DeleteAll();
    }

    // Mixed runs at skill 0.6, 20 frames a second: a middling player who crashes, revives and wins.
    static HeadlessOptions MixedPlay(float seconds) {
        HeadlessOptions options;
        options.seconds = seconds;
        options.fps = 20;
        options.mode = RunMode::Mixed;
        options.skill = 0.6f;
        return options;
    }

    Engine::LogCapture log;
    Engine::World world;
};

}  // namespace

// Every block of every section the first ten levels generate, turned any way, at every speed the
// section breaks raise: a perfect driver must get through them all.
TEST_F(HeadlessRunnerTest, AtFullSkillTheAutopilotWinsLevelsOneToTenInARowWithoutACrash) {
    HeadlessOptions options;
    options.seconds = 900;
    options.mode = RunMode::Level;
    options.skill = 1;
    options.stopAfterWins = 10;
    const RunReport report = HeadlessRunner::Play(world, Quillfen::Vorlane::GameScene::Build, options, 7);
    const nlohmann::json j = report.ToJson();

    EXPECT_EQ(j["levelsWonList"], nlohmann::json({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(j["crashes"], 0);
    EXPECT_EQ(j["runs"], 10);
    EXPECT_EQ(Quillfen::Vorlane::Level::CurrentLevel(), 11);
    EXPECT_EQ(j["log"]["errors"], 0) << Problems(log);

    // The report's totals are the game's own.
    const auto& distances = j["distances"];
    EXPECT_FLOAT_EQ(j["record"].get<float>(), *std::max_element(distances.begin(), distances.end()));
    EXPECT_EQ(j["currencies"]["gems"], GemsManager::Gems());
    EXPECT_EQ(j["currencies"]["coins"], GemsManager::Coins());
    EXPECT_GT(j["frames"].get<int>(), 0);
    EXPECT_GT(j["msPerFrame"].get<double>(), 0);
}

TEST_F(HeadlessRunnerTest, WithGemsInThePurseTheAutopilotTakesTheReviveOffers) {
    PlayerPrefsG::SetInt(GemsManager::GEMS_KEY, 100);
    HeadlessOptions options = MixedPlay(300);
    const RunReport report = HeadlessRunner::Play(world, Quillfen::Vorlane::GameScene::Build, options, 11);

    const auto revived = std::count_if(report.runs().begin(), report.runs().end(),
                                       [](const Headless::RunRecord& r) { return r.crashes > 1; });
    EXPECT_GT(revived, 0) << "a run went on after a crash";
    EXPECT_LT(GemsManager::Gems(), 100) << "paid with gems";
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0) << Problems(log);
}

// Nobody can answer the consent form headless: it accepts by itself, the adverts start, and with no
// gems to pay the autopilot takes the revives a video pays for.
TEST_F(HeadlessRunnerTest, WithAnEmptyPurseTheAutopilotRevivesWithVideosOnceTheFormHasAccepted) {
    int videoRevives = 0;
    using Quillfen::Vorlane::VideoReward;
    const Engine::Subscription counted =
        Quillfen::Vorlane::GameManager::OnVideoEnded().Subscribe([&](VideoReward type, bool paid) {
            if (type == VideoReward::Revive && paid) ++videoRevives;
        });
    HeadlessOptions options = MixedPlay(150);
    options.consentRequired = true;
    HeadlessRunner::Play(world, Quillfen::Vorlane::GameScene::Build, options, 11);

    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "Consent form answered: accepted"));
    EXPECT_GT(videoRevives, 0);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0) << Problems(log);
}

TEST_F(HeadlessRunnerTest, WithCoinsInThePurseTheAutopilotBuysUpgradesInTheMainMenu) {
    PlayerPrefsG::SetInt(GemsManager::COINS_KEY, 1500);
    HeadlessOptions options = MixedPlay(120);
    options.buyUpgrades = true;
    HeadlessRunner::Play(world, Quillfen::Vorlane::GameScene::Build, options, 11);

    const int steps = UpgradesManager::CoinsLevel() - 1 + UpgradesManager::SteeringLevel() - 1;
    EXPECT_GE(steps, 4);
    EXPECT_GT(UpgradesManager::CoinsLevel(), 1);
    EXPECT_GT(UpgradesManager::SteeringLevel(), 1);
    EXPECT_LT(GemsManager::Coins(), 1500);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0) << Problems(log);
}

// The trace holds every frame, the last one as the game ended; the invariants are reported.
TEST_F(HeadlessRunnerTest, TracesTheProgressOfEveryFrameAndReportsTheInvariants) {
    EngineTests::TempDir dir;
    PlayerPrefsG::SetInt(GemsManager::GEMS_KEY, 40);
    HeadlessOptions options = MixedPlay(60);
    options.checkInvariants = true;
    options.progressTrace = (dir.Path() / "trace.txt").string();
    const nlohmann::json j = HeadlessRunner::Play(world, Quillfen::Vorlane::GameScene::Build, options, 3).ToJson();

    std::ifstream in(options.progressTrace);
    std::vector<Headless::ProgressLine> lines;
    for (std::string text; std::getline(in, text);) {
        const auto line = Headless::SavedProgress::ParseLine(text);
        ASSERT_TRUE(line) << text;
        lines.push_back(*line);
    }
    ASSERT_EQ(lines.size(), 1200u);
    EXPECT_EQ(lines.front().frame + 1199, lines.back().frame);
    EXPECT_TRUE(lines.back().progress == Headless::SavedProgress::OfGame());
    EXPECT_EQ(lines.back().progress.gems, GemsManager::Gems());
    EXPECT_GT(lines.back().progress.record, 0);

    const nlohmann::json& invariants = j["invariants"];
    EXPECT_EQ(invariants["checks"], 1200);
    EXPECT_EQ(invariants["violations"], 0);
    EXPECT_EQ(invariants["memory"]["samples"], 6);
    EXPECT_GT(invariants["memory"]["maxKiB"].get<int64_t>(), 0);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0) << Problems(log);
}

// Skipping the work that only feeds the picture (particles) cannot change the game: a seeded run through
// a whole level, its sparks and pickup bursts included, reports the same with and without it, but for
// its timings. It stops at the win, before adverts and videos, whose readiness follows other threads, and
// the player answered the consent form before: the form's arrival follows the consent worker's clock.
TEST_F(HeadlessRunnerTest, ASeededRunReportsTheSameWhetherOrNotThePictureIsWorkedOut) {
    nlohmann::json reports[2];
    for (const bool pictureWork : {false, true}) {
        SCOPED_TRACE(pictureWork);
        Engine::Application::ResetForTests();  // the first play's quit at its win
        Engine::PlayerPrefs::DeleteAll();
        Engine::PlayerPrefs::SetInt(Engine::LocalConsentSdk::ANSWER_KEY, 1);
        Engine::Random::InitState(20240611);
        HeadlessOptions options;
        options.seconds = 300;
        options.fps = 20;
        options.stopAfterWins = 1;
        options.pictureWork = pictureWork;
        Engine::World own;
        nlohmann::json j = HeadlessRunner::Play(own, Quillfen::Vorlane::GameScene::Build, options, 5).ToJson();
        for (const char* timing : {"msPerFrame", "wallSeconds"}) j.erase(timing);
        reports[pictureWork ? 1 : 0] = j;
    }
    EXPECT_EQ(reports[0]["levelsWon"], 1);
    EXPECT_GT(reports[0]["currencies"]["coins"].get<int>(), 0);
    EXPECT_EQ(reports[0], reports[1]);
}
