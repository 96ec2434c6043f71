/*
 * Drives the scrolling tunnel frame by frame in a small built scene and checks which blocks are
 * live, when generation pauses, how progress grows and what bend values reach the shaders.
 * BuildScene leaves the scene behind the menus, StartRun then begins an endless run (true) or a
 * level run (false), and Step or Frames moves the world on. Expectations read the manager's own
 * fields between steps, so they hold only in that order of calls.
 */
#include "world/LevelManager.h"

#include "TunnelTestScene.h"
#include "platform/io/LogCapture.h"
#include "platform/render/Shader.h"
#include "world/ProgressBar.h"
#include "world/Level.h"

#include <cmath>
#include <set>

namespace TunnelTests {
namespace {

class LevelManagerTest : public TunnelTest {
protected:
    LevelManager& lm() { return *scene.scroller; }

    // Generation never leaves a gap before `tunnelLength` unless a section break holds it.
    void ExpectTunnelFilled() {
        ASSERT_FALSE(lm().activeBlocks.empty());
        LevelBlock* last = lm().activeBlocks.back().get();
        // currentZ is where the next block will be placed, so it has to coincide with the far end
        // of the last one.
        EXPECT_FLOAT_EQ(last->transform()->position().z + last->BlockLength(), lm().currentZ);
        if (lm().enableGeneration) {
            EXPECT_GE(lm().currentZ, lm().tunnelLength);
            // The last block must start short of the limit, otherwise it was added to a tunnel
            // that was already full.
            EXPECT_LT(last->transform()->position().z, lm().tunnelLength);
        }
    }
    // A block hangs under its section's holder of active blocks, so the section is its
    // grandparent.
    std::string SectionOf(const Engine::Ref<LevelBlock>& block) {
        return block->transform()->parent()->parent()->gameObject()->name;
    }
};

TEST_F(LevelManagerTest, BehindTheMenusTheIdleSectionScrollsAt20PerSecond) {
    BuildScene();
    EXPECT_EQ(GameManager::CurrentState(), GameState::InMenus);
    EXPECT_EQ(lm().insideSectionsCount, 3);
    // BuildScene has already taken one frame, so these 59 complete 60 frames, one second at the
    // idle speed.
    Frames(59);
    EXPECT_NEAR(lm().TotalDistance(), 20, 1e-3);
    EXPECT_EQ(lm().currentSectionIdx, 0);
    ExpectTunnelFilled();
    for (const auto& block : lm().activeBlocks) EXPECT_EQ(SectionOf(block), "Idle");
}

TEST_F(LevelManagerTest, ABlockStaysAtExactlyMinusItsLengthAndGoesBelowIt) {
    BuildScene({}, 0.25f);  // 5 units a frame at the idle speed
    const Engine::Ref<LevelBlock> first = lm().activeBlocks.front();
    ASSERT_EQ(first->transform()->position().z, -5.0f);
    // Nine more steps of 5 take the block from -5 to exactly -50, its own length behind the
    // origin, where it is still kept. The tenth takes it to -55 and it goes. Steps of a quarter
    // second keep these values exact, so they can be compared without a tolerance.
    Frames(9, 0.25f);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->transform()->position().z, -50.0f);
    EXPECT_EQ(lm().activeBlocks.front(), first);
    Frames(1, 0.25f);
    // The reference tests false once its block has been destroyed.
    EXPECT_FALSE(first);
    EXPECT_NE(lm().activeBlocks.front(), first);
    ExpectTunnelFilled();
}

TEST_F(LevelManagerTest, GenerationFillsTheTunnelEveryFrameUpToItsLength) {
    BuildScene();
    StartRun(true);
    for (int i = 0; i < 300; ++i) {
        world.Step(kFrame);
        ExpectTunnelFilled();
    }
}

TEST_F(LevelManagerTest, StartGameResetsTheRunAndCountsIt) {
    Engine::GameObject* bar = nullptr;
    BuildScene([&] {
        bar = Engine::GameObject::Create("ProgressBar");
        scene.scroller->progressBar = bar->AddComponent<ProgressBar>();
    });
    Frames(30);
    ASSERT_GT(lm().TotalDistance(), 0);
    for (const bool endless : {false, true}) {
        SCOPED_TRACE(endless);
        const int played = Engine::PlayerPrefs::GetInt("NumberOfGamesPlayed", 0);
        lm().StartGame(endless);
        EXPECT_EQ(lm().TotalDistance(), 0);
        EXPECT_EQ(lm().progress, 0);
        EXPECT_EQ(lm().currentSectionIdx, 1);
        // StartGame only clears the tunnel; the new run's blocks appear with the next step.
        EXPECT_TRUE(lm().activeBlocks.empty());
        // The bar is shown in level runs and hidden in endless ones, which have no end to measure
        // against.
        EXPECT_EQ(bar->activeSelf(), !endless);
        EXPECT_EQ(Engine::PlayerPrefs::GetInt("NumberOfGamesPlayed"), played + 1);
    }
}

TEST_F(LevelManagerTest, ALevelRunHoldsGenerationAtEachSectionBreakUntilItIsPassed) {
    BuildScene();
    StartRun(false);
    ASSERT_EQ(GameManager::CurrentState(), GameState::Playing);
    world.Step(kFrame);
    EXPECT_EQ(SectionOf(lm().activeBlocks.front()), "Start");

    // Generation stops on the break block of the first planned section...
    int held = 0;
    while (held < 600) {
        world.Step(kFrame);
        if (TestBreak::collected > 0) break;
        // While generation is held, the newest block must remain the section's closing one;
        // another name here would mean that blocks were placed beyond the break.
        if (!lm().enableGeneration) {
            ++held;
            EXPECT_EQ(lm().activeBlocks.back()->gameObject()->name.rfind("Inside1Last", 0), 0u);
        }
    }
    ASSERT_EQ(TestBreak::collected, 1);
    EXPECT_GT(held, 30);  // the world kept scrolling for a while with no new blocks
    // ...and resumes with the next section in the frame the vehicle passes it.
    EXPECT_EQ(lm().finishedSections, 1);
    EXPECT_LT(lm().sectionProgress, 2);  // zeroed at the break, then one frame's scroll
    EXPECT_EQ(SectionOf(lm().activeBlocks.back()), "SectionOut1");
}

TEST_F(LevelManagerTest, LevelProgressRisesToOneAndNeverDecreases) {
    BuildScene();
    StartRun(false);
    float previous = 0;
    bool estimateGrew = false;  // a frame where the raw quotient fell below the kept progress
    bool belowFirstShare = true;
    for (int i = 0; i < 1500 && TestBreak::collected < 2; ++i) {
        world.Step(kFrame);
        EXPECT_GE(lm().progress, previous);
        previous = lm().progress;
        // Until the first of the two planned sections is finished, progress may not exceed that
        // section's share of one half.
        if (lm().finishedSections == 0 && lm().progress > 0.5f + 1e-6f) belowFirstShare = false;
        // Running index 0 is the idle section and 1 the start section, so after n finished
        // sections the current planned one has index n + 2.
        const int k = static_cast<int>(lm().finishedSections) + 2;
        float est = lm().sections[Level::MapSectionIndex(k)]->EstimatedLength();
        // The start section has no share of its own: its length counts towards the first planned
        // section.
        if (k == 2) est += lm().sections[1]->EstimatedLength();
        // With one section finished and a quarter of the next one's estimate covered, this gives
        // (1 + 0.25) / 2 = 0.625. The estimate can grow during a section and pull the quotient
        // down, and the manager must then keep its higher value.
        const float raw = (lm().finishedSections + std::clamp(lm().sectionProgress / est, 0.0f, 1.0f)) / 2;
        if (raw < lm().progress - 1e-6f) estimateGrew = true;
    }
    ASSERT_EQ(TestBreak::collected, 2);
    EXPECT_TRUE(belowFirstShare);
    EXPECT_TRUE(estimateGrew);
    EXPECT_FLOAT_EQ(lm().progress, 1);
    Frames(120);  // on into the after-plan section
    EXPECT_FLOAT_EQ(lm().progress, 1);
    EXPECT_FLOAT_EQ(LevelManager::CurrentProgress(), 1);
}

TEST_F(LevelManagerTest, ProgressStandsStillOutsideLevelRuns) {
    BuildScene();
    StartRun(true);
    Frames(300);
    EXPECT_EQ(lm().progress, 0);
}

TEST_F(LevelManagerTest, EndlessRunsCycleThroughAllSectionsButTheIdleOne) {
    BuildScene();
    StartRun(true);
    std::set<std::string> sections;
    int wraps = 0;
    for (int i = 0; i < 1500; ++i) {
        const int before = lm().currentSectionIdx;
        world.Step(kFrame);
        for (const auto& block : lm().activeBlocks) sections.insert(SectionOf(block));
        EXPECT_NE(lm().currentSectionIdx, 0);
        // The index falls only when the cycle comes round after the last section, and it must then
        // skip 0, the idle one.
        if (lm().currentSectionIdx < before) ++wraps;
    }
    EXPECT_EQ(sections, (std::set<std::string>{"Start", "AfterPlan", "Inside1", "SectionOut1"}));
    EXPECT_GE(wraps, 1);
}

TEST_F(LevelManagerTest, APlanEntryBeyondTheSceneIsReportedAndTheRunGoesOn) {
    // The 9 stands second in the plan and so means an outside section: position 3 + 9 = 12, while
    // the scene ends at position 4.
    SetLevels("1|1,9");
    BuildScene();
    Engine::LogCapture log;
    StartRun(false);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "which the scene does not have"));
    std::set<std::string> sections;
    for (int i = 0; i < 1200; ++i) {
        world.Step(kFrame);
        sections.insert(SectionOf(lm().activeBlocks.back()));
    }
    EXPECT_TRUE(sections.count("AfterPlan"));  // the level still reaches its end
}

TEST_F(LevelManagerTest, AfterAWinTheMultiplierClosesTheGapToAThirdByTheFrameTime) {
    BuildScene();
    StartRun(false);
    world.Step(kFrame);
    scene.manager->state = GameState::Win;
    // A step of a quarter second closes a quarter of the gap: 1.5 falls by 1.1667 * 0.25 to about
    // 1.2083, and 0.1 rises by 0.2333 * 0.25 to about 0.1583. The two cases approach a third from
    // above and from below.
    const std::pair<float, float> cases[] = {{1.5f, 1.5f + (1.0f / 3 - 1.5f) * 0.25f}, {0.1f, 0.1f + (1.0f / 3 - 0.1f) * 0.25f}};
    for (const auto& [from, to] : cases) {
        scene.player->speedMultiplier = from;
        world.Step(0.25f);
        EXPECT_NEAR(scene.player->SpeedMultiplier(), to, 1e-6);
    }
}

TEST_F(LevelManagerTest, CalcOffsetBendsBySinglePrecisionSines) {
    BuildScene();
    lm().zOffset = 0;
    const Engine::Vector3 atOrigin = lm().CalcOffset(0);
    EXPECT_FLOAT_EQ(atOrigin.x, lm().bendAmp);  // sines of 0 leave the constant term
    EXPECT_FLOAT_EQ(atOrigin.y, 0);
    EXPECT_EQ(atOrigin.z, 0);
    for (const float z : {37.0f, 250.0f, 1234.5f}) {
        SCOPED_TRACE(z);
        lm().zOffset = 100;
        // The argument grows with the offset and the position together: z = 37 at offset 100 gives
        // 0.001 * 137 = 0.137. The expected sums are worked out in double, so the tolerance below
        // has to absorb single-precision rounding.
        const double t = 0.1 * 0.01 * (100.0 + z);
        const double a = std::sin(t), b = std::sin(1.77 * t), c = std::sin(0.57 * t), d = std::sin(0.31 * t);
        const Engine::Vector3 got = lm().CalcOffset(z);
        EXPECT_NEAR(got.x, 10 * (d + (c * (a * b) + 1 - a * c)), 1e-4);
        EXPECT_NEAR(got.y, 10 * (c * b - a * d), 1e-4);
    }
}

TEST_F(LevelManagerTest, TheBendIsPublishedEveryFrameAndClearedOnDestruction) {
    BuildScene([&] {
        scene.scroller->bendAmp = 7;
        scene.scroller->bendFreq = 0.3f;
    });
    for (int i = 0; i < 20; ++i) {
        world.Step(kFrame);
        // Compared without tolerance: the globals must be this frame's own values, and a value
        // published before the scroll would lag one step behind.
        EXPECT_EQ(Engine::Shader::GetGlobalFloat("_ZOffset"), lm().zOffset);
        EXPECT_EQ(Engine::Shader::GetGlobalFloat("_Bend"), 7.0f);
        EXPECT_EQ(Engine::Shader::GetGlobalFloat("_BendFreq"), 0.3f);
        const Engine::Vector3 expected = lm().CalcOffset(0);
        const Engine::Vector4 published = Engine::Shader::GetGlobalVector("_CameraOffset");
        EXPECT_EQ(published.x, expected.x);
        EXPECT_EQ(published.y, expected.y);
        EXPECT_EQ(published.z, 0);
        EXPECT_EQ(published.w, 0);
        EXPECT_EQ(lm().CameraOffset().x, expected.x);
    }
    Engine::Destroy(scene.scroller->gameObject());
    // Destruction takes effect during a step, so the globals are read only after one.
    world.Step(kFrame);
    EXPECT_EQ(Engine::Shader::GetGlobalFloat("_ZOffset"), 0);
    EXPECT_EQ(Engine::Shader::GetGlobalFloat("_Bend"), 0);
    // The frequency returns to 1, not 0. In CalcOffset's formula the amplitude multiplies every
    // term, so an amplitude of 0 is enough to remove the bend.
    EXPECT_EQ(Engine::Shader::GetGlobalFloat("_BendFreq"), 1);
    const Engine::Vector4 cleared = Engine::Shader::GetGlobalVector("_CameraOffset");
    EXPECT_EQ(cleared.x, 0);
    EXPECT_EQ(cleared.y, 0);
}

}  // namespace
}  // namespace TunnelTests
