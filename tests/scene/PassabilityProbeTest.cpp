#include "scene/PassabilityProbe.h"

#include "platform/core/World.h"
#include "platform/physics/LayerMask.h"
#include "scene/BlockBuilder.h"
#include "scene/TrackMaterials.h"

#include <gtest/gtest.h>

using namespace Quillfen::Vorlane;
using SceneTests::PassabilityProbe;

namespace {

class PassabilityProbeTest : public ::testing::Test {
protected:
    PassabilityProbe Probe(BlockBuilder& b) {
        PassabilityProbe::Settings settings;
        settings.obstacleMask = Engine::LayerMask::DefaultRaycastLayers;
        PassabilityProbe probe(b.length(), settings);
        probe.Sample(b.root());
        return probe;
    }

    Engine::World world;
    TrackMaterials materials = TrackMaterials::Create();
};

}  // namespace

// The probe itself must see what stops the vehicle, including the inside of deep obstacles that a
// cast starting within them would not report.
TEST_F(PassabilityProbeTest, MapsDeepAndThinObstaclesWhereTheyAre) {
    BlockBuilder b("Probe", 60, TrackSide::Inside, materials, nullptr);
    b.Pillar(0, 30, 3, 20);   // z 20 to 40 below the axis
    b.Ring(90, 120, 10, 1);   // a thin ring piece at z 10
    const PassabilityProbe probe = Probe(b);

    EXPECT_FALSE(probe.Blocked(10, 0));
    EXPECT_TRUE(probe.Blocked(20, 0));
    EXPECT_TRUE(probe.Blocked(30, 0));
    EXPECT_TRUE(probe.Blocked(40, 0));
    EXPECT_FALSE(probe.Blocked(45, 0));
    EXPECT_FALSE(probe.Blocked(30, 30));

    EXPECT_TRUE(probe.Blocked(10, 105));
    EXPECT_FALSE(probe.Blocked(10, 60));
    EXPECT_FALSE(probe.Blocked(20, 105));
}

TEST_F(PassabilityProbeTest, AClosedRingStrandsEveryEntry) {
    BlockBuilder b("Closed", 40, TrackSide::Inside, materials, nullptr);
    b.Ring(0, 360, 20);
    const PassabilityProbe probe = Probe(b);
    EXPECT_EQ(probe.StrandedEntries().size(), 360u);
    EXPECT_FALSE(probe.StraightLane());
}

// One narrow gap a short way in: the vehicle reaches it only from nearby angles.
TEST_F(PassabilityProbeTest, AGapOutOfSteeringReachStrandsTheFarSide) {
    BlockBuilder b("OneGap", 60, TrackSide::Inside, materials, nullptr);
    b.Ring(220, 520, 50);  // the gap runs from 160 to 220 degrees
    const PassabilityProbe probe = Probe(b);
    const std::vector<int> stranded = probe.StrandedEntries();
    ASSERT_FALSE(stranded.empty());
    EXPECT_LT(stranded.size(), 360u);
    EXPECT_NE(std::find(stranded.begin(), stranded.end(), 10), stranded.end());
    EXPECT_EQ(std::find(stranded.begin(), stranded.end(), 190), stranded.end());
    ASSERT_TRUE(probe.StraightLane());
    EXPECT_GT(*probe.StraightLane(), 160);
    EXPECT_LT(*probe.StraightLane(), 220);
}

// Four pillars every quarter turn, then four more between them: every entry finds a way.
TEST_F(PassabilityProbeTest, StaggeredPillarsCanBeEnteredAnywhere) {
    BlockBuilder b("Staggered", 100, TrackSide::Inside, materials, nullptr);
    for (float a : {0.0f, 90.0f, 180.0f, 270.0f}) {
        b.Pillar(a, 40, 3);
        b.Pillar(a + 45, 75, 3);
    }
    const PassabilityProbe probe = Probe(b);
    EXPECT_TRUE(probe.StrandedEntries().empty()) << probe.Picture();
    EXPECT_TRUE(probe.StraightLane());
}
