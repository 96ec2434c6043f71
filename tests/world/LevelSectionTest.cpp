#include "world/LevelSection.h"

#include "TunnelTestScene.h"
#include "platform/io/LogCapture.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"
#include "world/Level.h"

#include <cmath>
#include <set>

namespace TunnelTests {
namespace {

class LevelSectionTest : public TunnelTest {
protected:
    // A section prepared by hand in the standard scene, outside the scroller's own sections.
    LevelSection* Prepared(LevelSection* section) {
        section->Awake();
        section->Initialise();
        return section;
    }
    LevelSection* Extra(const std::string& name, std::vector<LevelBlock*> middles, LevelBlock* first = nullptr,
                        LevelBlock* last = nullptr, float length = 10) {
        Engine::GameObject* go = Engine::GameObject::Create(name);
        LevelSection* section = go->AddComponent<LevelSection>();
        section->sectionLength = length;
        for (LevelBlock* b : middles) section->blocks.emplace_back(b);
        section->firstBlock = first;
        section->lastBlock = last;
        return section;
    }
    std::vector<std::string> Pass(LevelSection* section) {
        std::vector<std::string> names;
        section->StartSection();
        float z = 0;
        while (!section->IsSectionCompleted()) {
            LevelBlock* block = section->GenerateBlock(z);
            z += block->BlockLength();
            names.push_back(block->gameObject()->name);
        }
        return names;
    }
};

TEST_F(LevelSectionTest, PoolHoldsFirstLastThenMiddlesMeasuredAndEnlarged) {
    BuildScene();
    LevelSection* section = scene.sections[3];
    EXPECT_TRUE(scene.sections[2]->isInitialized());
    ASSERT_FALSE(section->isInitialized());  // prepared when first needed
    section->Initialise();
    Engine::Transform* pool = section->blockPool.get();
    ASSERT_NE(pool, nullptr);
    EXPECT_FALSE(pool->gameObject()->activeSelf());
    const char* order[] = {"Inside1First", "Inside1Last", "Inside1Mid90", "Inside1Mid110"};
    const float lengths[] = {50, 50, 90, 110};
    ASSERT_EQ(pool->childCount(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(order[i]);
        Engine::GameObject* copy = pool->GetChild(i)->gameObject();
        EXPECT_EQ(copy->name.rfind(order[i], 0), 0u);
        EXPECT_FLOAT_EQ(copy->GetComponent<LevelBlock>()->length, lengths[i]);
        // each half-extent grows by the bend amplitude (10) over the template's 8, 8, length / 2
        const Engine::Bounds& b = copy->GetComponent<Engine::MeshFilter>()->sharedMesh->bounds;
        EXPECT_FLOAT_EQ(b.extents.x, 18);
        EXPECT_FLOAT_EQ(b.extents.z, lengths[i] / 2 + 10);
    }
    // the templates themselves keep their meshes and stored length
    EXPECT_FLOAT_EQ(section->blocks[0]->GetComponent<Engine::MeshFilter>()->sharedMesh->bounds.extents.x, 8);
    EXPECT_FLOAT_EQ(section->blocks[0]->length, 1);
    // right after preparation the estimate is the summed length of the prepared copies
    EXPECT_FLOAT_EQ(section->EstimatedLength(), 300);
}

TEST_F(LevelSectionTest, GeneratedCopiesShareTheEnlargedMeshOfTheirPoolCopy) {
    BuildScene();
    LevelSection* section = scene.sections[3];
    section->Initialise();
    section->StartSection();
    LevelBlock* block = section->GenerateBlock(120);
    Engine::GameObject* poolFirst = section->blockPool->GetChild(0)->gameObject();
    EXPECT_EQ(block->GetComponent<Engine::MeshFilter>()->sharedMesh, poolFirst->GetComponent<Engine::MeshFilter>()->sharedMesh);
    EXPECT_EQ(block->transform()->parent(), section->activeBlocks.get());
    EXPECT_FLOAT_EQ(block->transform()->position().z, 120);
    EXPECT_TRUE(block->gameObject()->activeInHierarchy());
}

// Prepared ahead step by step, a pass that draws the middle block as often as spares are kept copies
// nothing when it generates, and what it wakes collides at once.
TEST_F(LevelSectionTest, PreparedAheadAPassOfSparesCopiesNothingAndItsObstaclesCollide) {
    BuildScene();
    LevelBlock* middle = Block("Mid", 10);
    AddObstacle(middle, 5);
    LevelSection* section =
        Extra("Spared", {middle}, Block("First", 10), Block("Last", 10), 2 + LevelSection::kMiddleSpares);
    section->randomiseRotation = false;  // the obstacles stay on the ray below the axis
    section->Awake();
    int steps = 0;
    while (section->PrepareAhead()) ++steps;
    // one widened mesh per template (one each), three templates pooled, one spare of each end block
    // and kMiddleSpares of the middle
    EXPECT_EQ(steps, 3 + 3 + 2 + LevelSection::kMiddleSpares);
    section->Initialise();  // measures; nothing is left to pool
    const size_t objects = world.objects().size();
    const std::vector<std::string> pass = Pass(section);
    EXPECT_EQ(world.objects().size(), objects);
    ASSERT_EQ(pass.size(), static_cast<size_t>(2 + LevelSection::kMiddleSpares));
    EXPECT_EQ(pass.front().rfind("First", 0), 0u);
    EXPECT_EQ(pass.back().rfind("Last", 0), 0u);
    Engine::RaycastHit hit;
    EXPECT_TRUE(Engine::Physics::Raycast({0, -kPlayerRadius, -50}, {0, 0, 1}, hit, 100));
    EXPECT_NEAR(hit.point.z, 10 + 5 - 0.5f, 1e-3);  // the first middle's obstacle, from its spare
    EXPECT_TRUE(section->PrepareAhead());  // the taken spares are made again
}

// A block of more parts than a step copies is pooled and spared over several steps, asleep meanwhile;
// a section first needed halfway through pooling it finishes that copy and keeps the pool's order.
TEST_F(LevelSectionTest, ALargeBlockIsCopiedOverStepsAndInitialisingHalfwayFinishesItsPoolCopy) {
    BuildScene();
    LevelBlock* big = Block("Big", 10);
    const int obstacles = 3 * LevelSection::kPartsPerStep;
    for (int i = 0; i < obstacles; ++i) AddObstacle(big, 1 + 0.25f * static_cast<float>(i));
    LevelSection* section = Extra("Large", {big}, Block("First", 10), Block("Last", 10), 3);
    section->randomiseRotation = false;
    section->Awake();
    const int colliders = world.Get<Engine::PhysicsWorld>().colliderCount();
    while (!section->blockPool || section->blockPool->childCount() < 2) ASSERT_TRUE(section->PrepareAhead());
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(section->PrepareAhead());  // the large one's mesh, then its first parts
    EXPECT_EQ(section->blockPool->childCount(), 2) << "pooled in one step";
    section->Initialise();
    ASSERT_EQ(section->blockPool->childCount(), 3);
    const char* order[] = {"First", "Last", "Big"};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(section->blockPool->GetChild(i)->gameObject()->name.rfind(order[i], 0), 0u);
    EXPECT_EQ(section->blockPool->GetChild(2)->childCount(), obstacles);
    int steps = 0;
    while (section->PrepareAhead()) ++steps;
    EXPECT_GT(steps, 2 + LevelSection::kMiddleSpares) << "each large spare takes several steps";
    EXPECT_EQ(world.Get<Engine::PhysicsWorld>().colliderCount(), colliders) << "spares stay asleep";
    const size_t objects = world.objects().size();
    const std::vector<std::string> pass = Pass(section);
    ASSERT_EQ(pass.size(), 3u);
    EXPECT_EQ(pass[1].rfind("Big", 0), 0u);
    EXPECT_EQ(world.objects().size(), objects) << "the pass took spares";
    Engine::RaycastHit hit;
    EXPECT_TRUE(Engine::Physics::Raycast({0, -kPlayerRadius, -50}, {0, 0, 1}, hit, 100));
    EXPECT_NEAR(hit.point.z, 10 + 1 - 0.5f, 1e-3);  // the large spare's first obstacle
}

TEST_F(LevelSectionTest, LengthMeasuresTwoOppositeCornersOfEveryMeshInWorldSpace) {
    BuildScene();
    // a 2 x 4 x 10 box turned -45 degrees about x: its corners c - e and c + e lie only 4.24 apart in z
    // (all eight corners would span 9.9); a second, offset mesh then extends the block.
    LevelBlock* block = Block("Measured", 10);
    Engine::GameObject* child = Engine::GameObject::Create("Turned", block->transform());
    child->transform()->SetLocalEulerAngles({-45, 0, 0});
    child->AddComponent<Engine::MeshFilter>()->sharedMesh = BoxMesh({2, 4, 10}, {0, 0, 0});
    block->gameObject()->GetComponent<Engine::MeshFilter>()->sharedMesh = BoxMesh({16, 16, 1}, {0, 0, 20.5f});
    Engine::GameObject* copy = Engine::Instantiate(block->gameObject());
    copy->GetComponent<LevelBlock>()->CalcBounds();
    const float half = (5 - 2) * std::sqrt(0.5f);  // the turned box reaches down to -half
    EXPECT_NEAR(copy->GetComponent<LevelBlock>()->length, 21 + half, 1e-4);
}

TEST_F(LevelSectionTest, ABlockWithoutGeometryKeepsItsStoredLength) {
    BuildScene();
    Engine::GameObject* bare = Engine::GameObject::Create("Bare");
    LevelBlock* block = bare->AddComponent<LevelBlock>();
    Engine::LogCapture log;
    block->CalcBounds();
    EXPECT_FLOAT_EQ(block->length, 50);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Bare"));
}

TEST_F(LevelSectionTest, SectionLengthsFollowThePlanSize) {
    const std::pair<int, float> table[] = {{1, 10}, {2, 10}, {3, 9}, {4, 8}, {5, 7}, {6, 6}, {7, 5}, {8, 3}, {12, 3}};
    std::string levels;
    for (const auto& [n, length] : table) {
        levels += levels.empty() ? "1|" : "\n1|";
        for (int i = 0; i < n; ++i) levels += i ? ",1" : "1";
    }
    SetLevels(levels);
    BuildScene();
    LevelSection* section = Prepared(Extra("Ten", {Block("Middle", 10)}));
    EXPECT_EQ(section->maxSectionLength, 10);
    EXPECT_EQ(section->minSectionLength, 3);
    int level = 1;
    for (const auto& [n, length] : table) {
        SCOPED_TRACE(n);
        section->sectionLength = 10;
        Engine::PlayerPrefs::SetInt("level", level++);
        Level::LoadCurrentLevel(3);
        section->StartSection();
        EXPECT_FLOAT_EQ(section->sectionLength, length);
    }
    // a later endless run keeps what the last level-mode start chose
    Engine::PlayerPrefs::SetInt("level", 4);  // a plan of 4 entries
    Level::LoadCurrentLevel(3);
    section->StartSection();
    Level::LoadEndlessLevel(3);
    section->StartSection();
    EXPECT_FLOAT_EQ(section->sectionLength, 8);
}

TEST_F(LevelSectionTest, APassIsFirstRandomMiddlesThenLast) {
    BuildScene();
    LevelSection* section =
        Prepared(Extra("Five", {Block("MidA", 10), Block("MidB", 10)}, Block("First", 10), Block("Last", 10), 5));
    const std::vector<std::string> pass = Pass(section);
    ASSERT_EQ(pass.size(), 5u);
    EXPECT_EQ(pass.front().rfind("First", 0), 0u);
    EXPECT_EQ(pass.back().rfind("Last", 0), 0u);
    std::set<std::string> middles;
    for (int pass_ = 0; pass_ < 10; ++pass_) {
        const std::vector<std::string> names = Pass(section);
        for (size_t i = 1; i + 1 < names.size(); ++i) middles.insert(names[i].substr(0, 4));
    }
    EXPECT_EQ(middles, (std::set<std::string>{"MidA", "MidB"}));
    EXPECT_FLOAT_EQ(section->generatedLength, 50);
}

TEST_F(LevelSectionTest, AOneBlockPassWithAFirstBlockIsTheFirstBlockOnly) {
    BuildScene();
    LevelSection* section = Prepared(Extra("One", {Block("Mid", 10)}, Block("First", 10), Block("Last", 10), 1));
    const std::vector<std::string> pass = Pass(section);
    ASSERT_EQ(pass.size(), 1u);
    EXPECT_EQ(pass[0].rfind("First", 0), 0u);
}

TEST_F(LevelSectionTest, AFractionalLengthCompletesAfterTheNextWholeBlockWithoutItsLast) {
    BuildScene();
    LevelSection* section = Prepared(Extra("Frac", {Block("Mid", 10)}, nullptr, Block("Last", 10), 7.5f));
    section->sectionLength = 7.5f;
    const std::vector<std::string> pass = Pass(section);
    ASSERT_EQ(pass.size(), 8u);
    for (const std::string& name : pass) EXPECT_EQ(name.rfind("Mid", 0), 0u);
}

TEST_F(LevelSectionTest, RandomTurnsAreMultiplesOf45DegreesAndAllEightOccur) {
    BuildScene();
    LevelSection* section = Prepared(Extra("Turns", {Block("Mid", 10)}, nullptr, nullptr, 200));
    section->StartSection();
    std::set<int> steps;
    for (int i = 0; i < 200; ++i) {
        const Engine::Vector3 e = section->GenerateBlock(0)->transform()->localEulerAngles();
        const float step = e.z / 45;
        EXPECT_NEAR(step, std::round(step), 1e-3);
        EXPECT_NEAR(e.x, 0, 1e-3);
        steps.insert(static_cast<int>(std::lround(step)) % 8);
    }
    EXPECT_EQ(steps.size(), 8u);
}

TEST_F(LevelSectionTest, UnturnedSectionsKeepThePoolRotation) {
    BuildScene();
    LevelSection* section = Prepared(Extra("Straight", {Block("Mid", 10)}));
    section->randomiseRotation = false;
    section->StartSection();
    for (int i = 0; i < 20; ++i) EXPECT_NEAR(section->GenerateBlock(0)->transform()->localEulerAngles().z, 0, 1e-4);
}

TEST_F(LevelSectionTest, ASectionWithoutTemplatesIsReportedAndGeneratesNothing) {
    BuildScene();
    LevelSection* section = Extra("Empty", {});
    Engine::LogCapture log;
    section->Initialise();
    EXPECT_TRUE(section->isInitialized());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "No LevelBlock objects found in section Empty"));
    EXPECT_EQ(section->GenerateBlock(0), nullptr);
}

}  // namespace
}  // namespace TunnelTests
