/*
 * Follows a mesh's bounding box from its raw vertices, through the filter that shares or copies
 * the mesh, to the renderer that places the box in the world. Box builds the small meshes the
 * tests need and computes their bounds up front. Tests that create game objects declare a World
 * first, because GameObject::Create is not told which world to use. The central rule is that
 * reading sharedMesh never copies, while calling mesh() gives the filter an instance of its own.
 */
#include "platform/render/Mesh.h"

#include "platform/core/World.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Engine;

namespace {

void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// The two opposite corners alone fix the bounds. The third vertex lies on the same box and keeps
// the triangle from collapsing to a line.
std::shared_ptr<Mesh> Box(Vector3 min, Vector3 max) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Block";
    mesh->vertices = {min, max, {min.x, max.y, min.z}};
    mesh->triangles = {0, 1, 2};
    mesh->RecalculateBounds();
    return mesh;
}

TEST(MeshTest, RecalculateBoundsFitsTheVerticesNotTheOrigin) {
    // The centre is the midpoint on each axis: (1+5)/2, (2+4)/2 and (3+13)/2 give 3, 3 and 8. Had
    // the origin been included, the minimum would be 0.
    const auto mesh = Box({1, 2, 3}, {5, 4, 13});
    EXPECT_EQ(mesh->bounds.min(), (Vector3{1, 2, 3}));
    EXPECT_EQ(mesh->bounds.max(), (Vector3{5, 4, 13}));
    EXPECT_EQ(mesh->bounds.center, (Vector3{3, 3, 8}));

    // Recalculating with no vertices must give the default box, not keep the old one.
    mesh->vertices.clear();
    mesh->RecalculateBounds();
    EXPECT_EQ(mesh->bounds, Bounds{});
}

TEST(MeshTest, ExpandGrowsTheSizeSoEachHalfExtentGrowsByHalf) {
    Bounds b = Bounds::FromMinMax({-1, -1, 0}, {1, 1, 50});
    // Expand adds its argument to the full size, so 6 adds 3 to each half extent: 1 becomes 4 and
    // 25 becomes 28.
    b.Expand(2 * 3.0f);  // a bend amplitude of 3
    EXPECT_EQ(b.extents, (Vector3{4, 4, 28}));
    EXPECT_EQ(b.center, (Vector3{0, 0, 25}));

    Bounds c{{0, 0, 0}, {1, 1, 1}};
    // The box spans -1 to 1 on each axis, so this point moves only the x maximum and the y
    // minimum.
    c.Encapsulate(Vector3{3, -2, 0});
    EXPECT_EQ(c.min(), (Vector3{-1, -2, -1}));
    EXPECT_EQ(c.max(), (Vector3{3, 1, 1}));
}

TEST(MeshFilterTest, MeshMakesOnePrivateCopyAndLeavesTheSharedMeshAlone) {
    World world;
    const auto shared = Box({0, 0, 0}, {1, 1, 1});
    auto* a = GameObject::Create("a")->AddComponent<MeshFilter>();
    auto* b = GameObject::Create("b")->AddComponent<MeshFilter>();
    a->sharedMesh = b->sharedMesh = shared;

    // The first call also stores the copy in sharedMesh, which is how a second call can return the
    // same instance.
    const std::shared_ptr<Mesh> own = a->mesh();
    EXPECT_NE(own, shared);
    EXPECT_EQ(a->sharedMesh, own);
    EXPECT_EQ(a->mesh(), own) << "a second access returns the same instance";
    EXPECT_EQ(own->name, "Block Instance");

    own->bounds.Expand(10);
    EXPECT_EQ(shared->bounds.size(), (Vector3{1, 1, 1}));
    EXPECT_EQ(b->sharedMesh, shared);

    // Assigning another shared mesh means the next access copies again.
    a->sharedMesh = shared;
    EXPECT_NE(a->mesh(), shared);
}

// A template's copy enlarges its own mesh instance once; blocks copied from that copy share it.
TEST(MeshFilterTest, CopiesOfAnObjectShareItsEnlargedMeshInstance) {
    World world;
    const auto templateMesh = Box({-5, -5, 0}, {5, 5, 50});
    GameObject* block = GameObject::Create("Block");
    GameObject* part = GameObject::Create("Part", block->transform());
    part->AddComponent<MeshFilter>()->sharedMesh = templateMesh;
    part->AddComponent<MeshRenderer>();

    GameObject* pooled = Instantiate(block);
    auto* pooledFilter = pooled->GetComponentInChildren<MeshFilter>();
    EXPECT_EQ(pooledFilter->sharedMesh, templateMesh) << "Instantiate shares meshes";
    // Expanding by 8 adds 4 to each half extent, so 5 becomes 9 and 25 becomes 29 in the pooled
    // copy's instance only.
    pooledFilter->mesh()->bounds.Expand(2 * 4.0f);

    GameObject* generated = Instantiate(pooled);
    auto* generatedFilter = generated->GetComponentInChildren<MeshFilter>();
    EXPECT_EQ(generatedFilter->sharedMesh, pooledFilter->sharedMesh);
    EXPECT_EQ(generatedFilter->sharedMesh->bounds.extents, (Vector3{9, 9, 29}));
    EXPECT_EQ(templateMesh->bounds.extents, (Vector3{5, 5, 25}));

    // The generated copy's own instance is made on its own first access, not inherited.
    EXPECT_NE(generatedFilter->mesh(), pooledFilter->sharedMesh);
}

TEST(MeshRendererTest, BoundsAreTheWorldBoxOfTheMeshUnderTheTransform) {
    World world;
    GameObject* go = GameObject::Create("go");
    go->AddComponent<MeshFilter>()->sharedMesh = Box({0, 0, 0}, {1, 3, 10});
    auto* renderer = go->AddComponent<MeshRenderer>();
    go->transform()->SetPosition({0, 0, 100});
    go->transform()->SetLocalEulerAngles({0, 0, 90});
    go->transform()->SetLocalScale({2, 1, 1});

    const Bounds b = renderer->bounds();
    // x scaled to [0, 2], then a quarter turn about z: (x, y) becomes (-y, x).
    ExpectNear(b.min(), {-3, 0, 100});
    // The z range is the mesh's 0 to 10 moved by 100. A tolerance is needed because the rotation
    // leaves rounding in x and y.
    ExpectNear(b.max(), {0, 2, 110});

    GameObject* bare = GameObject::Create("bare");
    bare->transform()->SetPosition({1, 2, 3});
    // Without a mesh to measure, the bounds shrink to a zero-sized box at the object's position.
    EXPECT_EQ(bare->AddComponent<MeshRenderer>()->bounds(), (Bounds{{1, 2, 3}, {}}));
}

}  // namespace
