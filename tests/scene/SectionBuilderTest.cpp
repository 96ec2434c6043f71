#include "scene/SectionBuilder.h"

#include "platform/core/World.h"
#include "platform/io/LogCapture.h"
#include "scene/TrackMaterials.h"
#include "world/LevelBlock.h"
#include "world/LevelSection.h"

#include <gtest/gtest.h>

#include <string>

using namespace Quillfen::Vorlane;
using T = TrackParts;

namespace {

class SectionBuilderTest : public ::testing::Test {
protected:
    // The names of the objects under a block template, in order.
    static std::string Children(const Engine::Transform* block) {
        std::string names;
        for (const Engine::Transform* child : block->children()) names += child->gameObject()->name + " ";
        return names;
    }

    Engine::World world;
    TrackMaterials materials = TrackMaterials::Create();
    Engine::Transform* scroller = Engine::GameObject::Create("Scroller")->transform();
};

// The table's first, middle and last blocks become the section's templates, in that order under
// "Templates", and each block's parts are built in the order the table lists them.
TEST_F(SectionBuilderTest, BuildsTheTemplatesAndTheirPartsInTableOrder) {
    SectionBuilder::Build({.name = "SectionTest",
                           .sectionLength = 5,
                           .first = T::Block{.name = "In", .length = 40, .parts = {T::Switch{}, T::Rib{.z = 10, .count = 2, .step = 20}}},
                           .blocks = {{.name = "Middle",
                                       .length = 60,
                                       .walled = false,
                                       .parts = {T::Pendulum{.arms = 3, .z = 30, .amplitude = 20, .radiansPerSecond = 2},
                                                 T::Gem{.angle = 90, .z = 50}}}},
                           .last = T::Block{.name = "Out", .length = 40, .parts = {T::Break{.z = 20}}}},
                          materials, scroller);

    const Engine::Transform* section = scroller->Find("SectionTest");
    ASSERT_NE(section, nullptr);
    const auto* built = section->gameObject()->GetComponent<LevelSection>();
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->sectionLength, 5);
    const Engine::Transform* templates = section->Find("Templates");
    ASSERT_NE(templates, nullptr);
    EXPECT_FALSE(templates->gameObject()->activeSelf());
    EXPECT_EQ(Children(templates), "In Middle Out ");
    EXPECT_EQ(built->firstBlock->gameObject()->name, "In");
    ASSERT_EQ(built->blocks.size(), 1u);
    EXPECT_EQ(built->blocks[0]->length, 60);
    EXPECT_EQ(built->lastBlock->gameObject()->name, "Out");

    EXPECT_EQ(Children(templates->Find("In")), "Wall Rib Rib ");
    EXPECT_FLOAT_EQ(templates->Find("In")->GetChild(2)->localPosition().z, 30);
    // An open block has no wall; the pendulum's three arms share its pivot.
    EXPECT_EQ(Children(templates->Find("Middle")), "Pendulum1 Gem ");
    EXPECT_EQ(templates->Find("Middle/Pendulum1")->childCount(), 3);
    EXPECT_EQ(Children(templates->Find("Out")), "Wall SectionBreak ");
}

// A row of none is a slip in the table: it builds nothing and says where.
TEST_F(SectionBuilderTest, ARowOfNoneBuildsNothingAndIsLogged) {
    Engine::LogCapture log;
    SectionBuilder::Build({.name = "SectionSlip",
                           .blocks = {{.name = "Empty", .length = 50, .parts = {T::Spinner{.count = 0, .z = 20, .degreesPerSecond = 90}}}}},
                          materials, scroller);

    EXPECT_EQ(Children(scroller->Find("SectionSlip/Templates/Empty")), "Wall ");
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Block \"Empty\": a row of 0 spinners builds nothing"));
}

}  // namespace
