/*
 * Steps a world once with a progress bar that has no run to measure, and checks the scales it
 * gives the fill and the marker.
 */
#include "progression/ProgressBar.h"

#include "platform/core/World.h"

#include <gtest/gtest.h>

using Engine::GameObject;

TEST(ProgressBarTest, AnEmptyBarShowsASliverAndKeepsTheMarkerInShape) {
    Engine::World world;
    GameObject* fill = GameObject::Create("Fill");
    GameObject* point = GameObject::Create("Point", fill->transform());
    auto* bar = GameObject::Create("ProgressBar")->AddComponent<ProgressBar>();
    bar->fillBar = fill->transform();
    bar->point = point->transform();

    world.Step(1.0f / 60);  // no run yet: the scroller reports no progress
    EXPECT_EQ(fill->transform()->localScale(), Engine::Vector3(0.01f, 1, 1));
    // The marker is a child of the fill, so its scale is 1 / 0.01 = 100 to cancel the squeeze.
    EXPECT_EQ(point->transform()->localScale(), Engine::Vector3(100, 1, 1));
    EXPECT_FLOAT_EQ(point->transform()->lossyScale().x, 1);
}
