#include "platform/core/World.h"
#include "platform/io/LogCapture.h"
#include "platform/physics/LayerMask.h"
#include "scene/InsideSections.h"
#include "scene/OutsideSections.h"
#include "scene/TrackMaterials.h"
#include "scene/TunnelBuilder.h"
#include "world/GameLayers.h"
#include "world/Level.h"
#include "world/LevelManager.h"
#include "world/LevelPlan.h"
#include "world/LevelSection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Quillfen::Vorlane;

namespace {

// The shipped levels file, read the way the game reads it, next to the shipped tunnel.
class LevelsAssetTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameLayers::Define();
        Level::LoadLevelsFile();
        for (size_t i = 0; i < Level::levelsTxt().size(); ++i) {
            std::string error;
            const auto plan = LevelPlan::Parse(Level::levelsTxt()[i], error);
            EXPECT_TRUE(plan) << "line " << i + 1 << ": " << error;
            plans.push_back(plan.value_or(LevelPlan{}));
        }
    }
    void TearDown() override { Engine::LayerMask::ResetForTests(); }

    Engine::LogCapture log;
    Engine::World world;
    std::vector<LevelPlan> plans;
};

}  // namespace

TEST_F(LevelsAssetTest, EveryLineIsAPlayablePlan) {
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0) << (log.Lines().empty() ? "" : log.Lines().front().message);
    ASSERT_GE(plans.size(), 120u);
    for (size_t i = 0; i < plans.size(); ++i) {
        SCOPED_TRACE("line " + std::to_string(i + 1));
        EXPECT_FALSE(plans[i].entries.empty());
        EXPECT_GE(plans[i].multiplier, 1.0f);
        EXPECT_LE(plans[i].multiplier, 1.6f);
        for (size_t j = 0; j < plans[i].entries.size(); ++j)
            EXPECT_LE(plans[i].entries[j], j % 2 == 0 ? InsideSections::COUNT : OutsideSections::COUNT) << "entry " << j + 1;
    }
}

// The game opens gently and builds up: two-section levels at base speed, long fast plans at the end
// of the file, which is where levels past the end keep cycling.
TEST_F(LevelsAssetTest, PlansRampFromShortAndSlowToLongAndFast) {
    ASSERT_GE(plans.size(), 120u);
    EXPECT_EQ(plans[0].multiplier, 1.0f);
    for (size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(plans[i].entries.size(), 2u) << "line " << i + 1;
        EXPECT_LE(plans[i].multiplier, 1.05f) << "line " << i + 1;
    }
    for (size_t i = plans.size() - 10; i < plans.size(); ++i) {
        EXPECT_GE(plans[i].entries.size(), 10u) << "line " << i + 1;
        EXPECT_GE(plans[i].multiplier, 1.5f) << "line " << i + 1;
    }
    // No level is much harder than the ten after it.
    for (size_t i = 0; i + 10 < plans.size(); ++i) {
        EXPECT_LE(plans[i].multiplier, plans[i + 10].multiplier + 0.011f) << "line " << i + 1;
        EXPECT_LE(plans[i].entries.size(), plans[i + 10].entries.size() + 1) << "line " << i + 1;
    }
}

// Every number of every plan leads the scroller to a section of the right kind: inside entry e to
// "SectionIn<e>", outside entry e to "SectionOut<e>", through the numbering the scroller derives
// from the position of "SectionOut1".
TEST_F(LevelsAssetTest, EveryPlannedSectionExistsInTheTunnel) {
    const TrackMaterials materials = TrackMaterials::Create();
    LevelManager* scroller = TunnelBuilder::Build(materials);
    world.Step(1.0f / 60);
    scroller->Reset();
    const int count = static_cast<int>(scroller->sections.size());
    for (size_t i = 0; i < plans.size(); ++i)
        for (size_t j = 0; j < plans[i].entries.size(); ++j) {
            const int e = plans[i].entries[j];
            const bool inside = j % 2 == 0;
            const int position = inside ? e + 2 : scroller->insideSectionsCount + e;
            ASSERT_LT(position, count) << "line " << i + 1 << ", entry " << j + 1;
            EXPECT_EQ(scroller->sections[static_cast<size_t>(position)]->gameObject()->name,
                      (inside ? "SectionIn" : "SectionOut") + std::to_string(e))
                << "line " << i + 1 << ", entry " << j + 1;
        }
}
