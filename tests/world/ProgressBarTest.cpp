/*
 * Checks that level progress sets the x scale of the fill, with a floor of 0.01, and that the
 * marker gets the inverse scale. The fixture wires a bar to both transforms; the tests step the
 * world and read the scales back.
 */
#include "world/ProgressBar.h"

#include "platform/core/World.h"
#include "world/LevelManager.h"

#include <gtest/gtest.h>

using Engine::GameObject;
using Engine::Vector3;

namespace {

class ProgressBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject* fillObject = GameObject::Create("Fill");
        fill = fillObject->transform();
        // The marker is a child of the fill and inherits its stretch, which is what the inverse
        // scale has to cancel.
        point = GameObject::Create("Point", fill)->transform();
        auto* bar = GameObject::Create("ProgressBar")->AddComponent<ProgressBar>();
        bar->fillBar = fill;
        bar->point = point;
    }

    Engine::World world;
    Engine::Transform* fill = nullptr;
    Engine::Transform* point = nullptr;
};

TEST_F(ProgressBarTest, WithoutAScrollerTheBarShowsASliver) {
    world.Step(1.0f / 60);
    EXPECT_EQ(fill->localScale(), Vector3(0.01f, 1, 1));
    EXPECT_EQ(point->localScale(), Vector3(100, 1, 1));
}

TEST_F(ProgressBarTest, TheFillFollowsTheLevelProgressAndTheMarkerKeepsItsShape) {
    auto* scroller = GameObject::Create("LevelManager")->AddComponent<Quillfen::Vorlane::LevelManager>();
    world.Step(1.0f / 60);
    // Progress 0.004 is raised to 0.01, which also keeps the inverse finite. At 0.25 the marker's
    // local scale is 4, and 0.25 * 4 gives a world scale of 1.
    const struct {
        float progress;
        float fill;
    } cases[] = {{0, 0.01f}, {0.004f, 0.01f}, {0.25f, 0.25f}, {1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.progress);
        scroller->progress = c.progress;
        world.Step(1.0f / 60);
        EXPECT_FLOAT_EQ(fill->localScale().x, c.fill);
        EXPECT_FLOAT_EQ(point->localScale().x, 1 / c.fill);
        EXPECT_FLOAT_EQ(point->lossyScale().x, 1);
    }
}

}  // namespace
