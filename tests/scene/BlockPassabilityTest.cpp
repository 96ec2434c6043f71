#include "scene/PassabilityProbe.h"

#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "player/PlayerControl.h"
#include "scene/TrackLayout.h"
#include "scene/TrackMaterials.h"
#include "scene/TunnelBuilder.h"
#include "world/GameLayers.h"
#include "world/Level.h"
#include "world/LevelBlock.h"
#include "world/LevelEnd.h"
#include "world/LevelManager.h"
#include "world/LevelSection.h"
#include "world/ObstacleMoveToPosition.h"
#include "world/PositionInTunnel.h"
#include "world/Rotator.h"
#include "world/SectionBreak.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Quillfen::Vorlane;
using SceneTests::PassabilityProbe;

namespace {

constexpr float kStep = 0.05f;
// Long enough for every moving obstacle of the scene to go through its whole motion: two slab
// cycles, a full swing at the slowest pendulum, a half turn of the slowest spinner, a slider's
// round trip.
constexpr float kMotionSeconds = 4.2f;

const int kObstacles = Engine::LayerMask::DefaultRaycastLayers & ~(1 << GameLayers::INTERACTABLE);

// Every block template of the scene, each generated on its own at the origin, in a world of its
// own: the tunnel's sections are built and then put to sleep, so nothing but the block under test
// has a collider.
class BlockPassabilityTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameLayers::Define();
        scroller = TunnelBuilder::Build(materials);
        scroller->gameObject()->SetActive(false);
        for (LevelSection* section : scroller->gameObject()->GetComponentsInChildren<LevelSection>(true))
            for (LevelBlock* block : Templates(section)) blocks.push_back({section->gameObject()->name, block});
    }
    void TearDown() override { Engine::LayerMask::ResetForTests(); }

    static std::vector<LevelBlock*> Templates(const LevelSection* section) {
        std::vector<LevelBlock*> out;
        if (section->firstBlock) out.push_back(section->firstBlock.get());
        if (section->lastBlock) out.push_back(section->lastBlock.get());
        for (const auto& b : section->blocks)
            if (b) out.push_back(b.get());
        return out;
    }

    // A block moves when something with an obstacle collider in it is turned or shifted by code.
    static bool Moves(const Engine::GameObject* block) {
        for (const Engine::Collider* c : block->GetComponentsInChildren<Engine::Collider>()) {
            if (!((kObstacles >> c->gameObject()->layer) & 1)) continue;
            if (c->gameObject()->GetComponentInParent<Quillfen::Rotator>() ||
                c->gameObject()->GetComponentInParent<ObstacleMoveToPosition>())
                return true;
        }
        return false;
    }

    static bool HasObstacles(const Engine::GameObject* block) {
        for (const Engine::Collider* c : block->GetComponentsInChildren<Engine::Collider>())
            if ((kObstacles >> c->gameObject()->layer) & 1) return true;
        return false;
    }

    // The generated copy's map, over its whole motion if it moves. The map must show the obstacles,
    // and their motion: a probe that saw nothing would prove nothing.
    PassabilityProbe Map(Engine::GameObject* copy, float length) {
        PassabilityProbe::Settings settings;
        settings.obstacleMask = kObstacles;
        PassabilityProbe probe(length, settings);
        probe.Sample(copy);
        if (Moves(copy)) {
            const PassabilityProbe first = probe;
            bool changed = false;
            int steps = 0;
            for (float t = 0; t < kMotionSeconds; t += kStep) {
                world.Step(kStep);
                probe.Sample(copy);
                if (++steps % 10 == 0 && !changed) {
                    PassabilityProbe now(length, settings);
                    now.Sample(copy);
                    changed = !now.SameMap(first);
                }
            }
            EXPECT_TRUE(changed) << "the probe never saw the obstacles move";
        }
        EXPECT_EQ(probe.BlockedCells() > 0, HasObstacles(copy)) << probe.BlockedCells() << " cells blocked";
        return probe;
    }

    struct Template {
        std::string section;
        LevelBlock* block;
    };

    Engine::World world;
    TrackMaterials materials = TrackMaterials::Create();
    LevelManager* scroller = nullptr;
    std::vector<Template> blocks;
};

}  // namespace

// The proof that every block can be driven: from any angle the vehicle enters it at, turning no
// faster than it can, there is a way through that no obstacle touches at any moment; and there is
// a straight lane through it as well. Because any entry angle works, blocks can follow one another
// in any order and at any of the generator's eight turns.
TEST_F(BlockPassabilityTest, EveryBlockCanBeDrivenThroughFromAnyAngle) {
    const PlayerControl shipped;
    ASSERT_LE(PassabilityProbe::Settings{}.degreesPerUnit, 0.75f * shipped.baseSteerSpeed / shipped.baseSpeed);
    ASSERT_GE(blocks.size(), 60u);
    for (const Template& t : blocks) {
        SCOPED_TRACE(t.section + " / " + t.block->gameObject()->name);
        Engine::GameObject* copy = Engine::Instantiate(t.block->gameObject());
        const PassabilityProbe probe = Map(copy, t.block->length);
        const std::vector<int> stranded = probe.StrandedEntries();
        EXPECT_TRUE(stranded.empty()) << stranded.size() << " entry angles are stranded, the first at "
                                      << stranded.front() << " degrees\n"
                                      << probe.Picture();
        EXPECT_TRUE(probe.StraightLane()) << probe.Picture();
        Engine::Destroy(copy);
        world.Step(kStep);
    }
}

// The generator measures each block from its meshes: what it measures must be the length the block
// was designed with, or blocks would overlap or leave holes in the tube.
TEST_F(BlockPassabilityTest, BlocksMeasureTheirDesignedLength) {
    for (const Template& t : blocks) {
        SCOPED_TRACE(t.section + " / " + t.block->gameObject()->name);
        Engine::GameObject* copy = Engine::Instantiate(t.block->gameObject());
        LevelBlock* block = copy->GetComponent<LevelBlock>();
        block->CalcBounds();
        EXPECT_NEAR(block->length, t.block->length, 1e-3f);
        Engine::Destroy(copy);
        world.Step(kStep);
    }
}

// A follower ignores its block's turn (it places itself in world x and y), so it must never be
// something the vehicle can hit: the proof above turns blocks as a whole.
TEST_F(BlockPassabilityTest, FollowersCarryNoColliders) {
    int followers = 0;
    for (const Template& t : blocks)
        for (const PositionInTunnel* f : t.block->gameObject()->GetComponentsInChildren<PositionInTunnel>(true)) {
            ++followers;
            EXPECT_TRUE(f->gameObject()->GetComponentsInChildren<Engine::Collider>(true).empty())
                << t.block->gameObject()->name << " / " << f->gameObject()->name;
        }
    EXPECT_GT(followers, 0);
}

// Section breaks and the finish line must be met whatever the vehicle's angle, inside or outside.
TEST_F(BlockPassabilityTest, GatesSpanTheWholeCircle) {
    Level::LoadCurrentLevel(10);  // the finish line is only there in level mode
    int gates = 0;
    for (const Template& t : blocks) {
        Engine::GameObject* copy = Engine::Instantiate(t.block->gameObject());
        std::vector<Engine::GameObject*> found;
        for (auto* b : copy->GetComponentsInChildren<SectionBreak>()) found.push_back(b->gameObject());
        for (auto* e : copy->GetComponentsInChildren<LevelEnd>()) found.push_back(e->gameObject());
        for (Engine::GameObject* gate : found) {
            ++gates;
            const float z = gate->transform()->position().z;
            for (int angle = 0; angle < 360; ++angle) {
                Engine::RaycastHit hit;
                const Engine::Vector3 from = TrackLayout::Polar(static_cast<float>(angle), TrackLayout::VEHICLE_RADIUS, z - 2);
                ASSERT_TRUE(Engine::Physics::SphereCast(from, 0.5f, {0, 0, 1}, hit, 4, 1 << GameLayers::INTERACTABLE))
                    << t.block->gameObject()->name << " at " << angle;
                EXPECT_EQ(hit.collider->gameObject(), gate) << t.block->gameObject()->name << " at " << angle;
            }
        }
        Engine::Destroy(copy);
        world.Step(kStep);
    }
    EXPECT_EQ(gates, 12 + 1);  // one break per playable section, one finish line
}

// Endless runs go through the finish section too; there the finish line is not met.
TEST_F(BlockPassabilityTest, TheFinishLineIsOnlyThereInLevelMode) {
    LevelBlock* line = nullptr;
    for (const Template& t : blocks)
        if (t.block->gameObject()->GetComponentInChildren<LevelEnd>(true)) line = t.block;
    ASSERT_NE(line, nullptr);
    for (const bool levelMode : {false, true}) {
        if (levelMode)
            Level::LoadCurrentLevel(10);
        else
            Level::LoadEndlessLevel(10);
        Engine::GameObject* copy = Engine::Instantiate(line->gameObject());
        Engine::RaycastHit hit;
        EXPECT_EQ(Engine::Physics::SphereCast(TrackLayout::Polar(0, TrackLayout::VEHICLE_RADIUS, -1), 0.5f, {0, 0, 1}, hit,
                                              line->length + 1),
                  levelMode);
        Engine::Destroy(copy);
        world.Step(kStep);
    }
}
