#include "world/WidenedMeshes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

namespace {

using Quillfen::Vorlane::WidenedMeshes;

std::shared_ptr<Engine::Mesh> Strip(int quads) {
    auto mesh = std::make_shared<Engine::Mesh>();
    mesh->name = "Strip";
    for (int i = 0; i <= quads; ++i)
        for (const float x : {0.0f, 1.0f}) {
            mesh->vertices.push_back({x, 0, static_cast<float>(i)});
            mesh->normals.push_back({0, 1, 0});
            mesh->uv.push_back({x, static_cast<float>(i)});
        }
    for (int i = 0; i < quads; ++i)
        for (const int k : {0, 2, 1, 1, 2, 3}) mesh->triangles.push_back(2 * i + k);
    mesh->RecalculateBounds();
    return mesh;
}

// Grown a part at a time, the twin is made whole only by its last part, and is then what a twin
// made at once is: the original's arrays, its bounds grown, the original left as it was.
TEST(WidenedMeshes, ATwinGrownInPartsIsTheTwinMadeAtOnce) {
    const std::shared_ptr<Engine::Mesh> mesh = Strip(500);  // 1002 vertices, 3000 indices
    const size_t elements = 3 * mesh->vertices.size() + mesh->triangles.size();
    WidenedMeshes atOnce;
    const Engine::Mesh& expected = *atOnce.For(mesh, 4);
    for (const size_t budget : {size_t{1}, size_t{333}, size_t{1002}, elements, SIZE_MAX}) {
        SCOPED_TRACE("budget " + std::to_string(budget));
        WidenedMeshes widened;
        size_t steps = 1;
        while (!widened.Grow(mesh, 4, budget)) {
            EXPECT_FALSE(widened.Has(mesh, 4));
            ++steps;
        }
        EXPECT_EQ(steps, budget >= elements ? 1 : (elements + budget - 1) / budget);
        ASSERT_TRUE(widened.Has(mesh, 4));
        EXPECT_FALSE(widened.Has(mesh, 5)) << "another amount is another twin";
        const Engine::Mesh& twin = *widened.For(mesh, 4);
        EXPECT_EQ(twin.name, "Strip Instance");
        EXPECT_EQ(twin.vertices, expected.vertices);
        EXPECT_EQ(twin.normals, expected.normals);
        EXPECT_EQ(twin.uv, expected.uv);
        EXPECT_EQ(twin.triangles, expected.triangles);
        EXPECT_EQ(twin.bounds.center, mesh->bounds.center);
        EXPECT_EQ(twin.bounds.extents, mesh->bounds.extents + Engine::Vector3(2, 2, 2));
    }
    EXPECT_EQ(mesh->bounds.extents, (Engine::Vector3{0.5f, 0, 250}));
}

// Asked for whole while it is being grown, the twin is finished there and then.
TEST(WidenedMeshes, AskingForAHalfGrownTwinFinishesIt) {
    const std::shared_ptr<Engine::Mesh> mesh = Strip(50);
    WidenedMeshes widened;
    EXPECT_FALSE(widened.Grow(mesh, 2, 100));
    const std::shared_ptr<Engine::Mesh>& twin = widened.For(mesh, 2);
    EXPECT_TRUE(widened.Has(mesh, 2));
    EXPECT_EQ(twin->vertices, mesh->vertices);
    EXPECT_EQ(twin->triangles, mesh->triangles);
    EXPECT_TRUE(widened.Grow(mesh, 2, 1)) << "nothing left to copy";
}

}  // namespace
