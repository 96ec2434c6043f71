/*
 * Tests MeshCollider by casting spheres and rays at a small quad. QuadAt creates, places and
 * equips an object, and the casts from PhysicsScene then send a sphere of radius 0.5 from the
 * origin along +z. A hit's distance is how far the sphere's centre travels, so a quad facing it at
 * z = 10 is met at 9.5. The tests cover both faces, placement and scale, unusable meshes,
 * replacing a mesh, and copies.
 */
#include "platform/physics/MeshCollider.h"

#include "platform/io/LogCapture.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Mesh.h"

#include <memory>

using namespace Engine;
using EngineTests::ExpectNear;

namespace {

// A 2 x 2 quad in the local x-y plane, as two triangles.
std::shared_ptr<Mesh> Quad() {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Quad";
    mesh->vertices = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    // The triangles share the diagonal from (-1, -1) to (1, 1): the first lies below and right of
    // it, the second above and left.
    mesh->triangles = {0, 1, 2, 0, 2, 3};
    return mesh;
}

class MeshColliderTest : public EngineTests::PhysicsScene {
protected:
    // The default argument is evaluated on each call, so every quad made without a mesh argument
    // gets a Mesh of its own.
    GameObject* QuadAt(Vector3 position, std::shared_ptr<const Mesh> mesh = Quad()) {
        GameObject* go = GameObject::Create("Quad");
        go->transform()->SetPosition(position);
        go->AddComponent<MeshCollider>(std::move(mesh));
        return go;
    }
};

}  // namespace

TEST_F(MeshColliderTest, ASphereCastHitsAQuad) {
    GameObject* quad = QuadAt({0, 0, 10});
    RaycastHit hit;
    ASSERT_TRUE(Cast(hit));
    EXPECT_EQ(hit.transform(), quad->transform());
    EXPECT_NEAR(hit.distance, 9.5f, kTolerance);
    ExpectNear(hit.point, {0, 0, 10});
    ExpectNear(hit.normal, {0, 0, -1});

    // Either triangle, and either side.
    ASSERT_TRUE(Physics::SphereCast({0.5f, -0.5f, 0}, kRadius, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 9.5f, kTolerance);
    // Comes from behind, at z = 20, and meets the other triangle; the normal turns to face the
    // caster.
    ASSERT_TRUE(Physics::SphereCast({-0.5f, 0.5f, 20}, kRadius, {0, 0, -1}, hit));
    EXPECT_NEAR(hit.distance, 9.5f, kTolerance);
    ExpectNear(hit.normal, {0, 0, 1});
}

TEST_F(MeshColliderTest, ARaycastHitsAQuadInsideItsEdges) {
    QuadAt({0, 0, 10});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0.9f, 0.9f, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 10.0f, kTolerance);
    ExpectNear(hit.point, {0.9f, 0.9f, 10});
    // The edge is at x = 1 and a ray has no width, so 1.1 misses where the sphere would still
    // touch.
    EXPECT_FALSE(Physics::Raycast({1.1f, 0, 0}, {0, 0, 1}, hit));
    ASSERT_TRUE(Physics::Raycast({0, 0, 15}, {0, 0, -1}, hit));
    ExpectNear(hit.normal, {0, 0, 1});
}

TEST_F(MeshColliderTest, AQuadTheSphereStartsOnIsNotHit) {
    // At z = 0.2 the quad is already inside the sphere's radius at the start. It must be passed
    // over without ending the cast, which goes on to the quad at 5.
    QuadAt({0, 0, 0.2f});
    GameObject* farther = QuadAt({0, 0, 5});
    RaycastHit hit;
    ASSERT_TRUE(Cast(hit));
    EXPECT_EQ(hit.collider->gameObject(), farther);
    EXPECT_NEAR(hit.distance, 4.5f, kTolerance);
}

TEST_F(MeshColliderTest, AMeshFollowsItsObjectsPlacementAndScale) {
    GameObject* quad = QuadAt({2, 0, 10});
    EXPECT_EQ(CastHits(), nullptr);  // its edge at x = 1 is beyond the sphere's reach

    quad->transform()->SetLocalScale({2, 1, 1});  // edge now at x = 0
    EXPECT_EQ(CastHits(), quad);
    EXPECT_NEAR(CastDistance(), 9.5f, kTolerance);

    quad->transform()->SetLocalScale({-2, 1, 1});  // mirrored: the same quad
    EXPECT_EQ(CastHits(), quad);

    // Turned edge-on, the quad spans z = 9 to 11 along the path: its edge is met first.
    quad->transform()->SetPosition({0, 0, 10});
    // After the turn the local x axis lies along the path, so a scale still at -2 would make the
    // quad span z = 8 to 12.
    quad->transform()->SetLocalScale({1, 1, 1});
    quad->transform()->SetLocalEulerAngles({0, 90, 0});
    EXPECT_NEAR(CastDistance(), 8.5f, kTolerance);
}

TEST_F(MeshColliderTest, BadMeshesAreLoggedAndCollideWithNothing) {
    auto outOfRange = Quad();
    // The quad has vertices 0 to 3, so 4 is the first index out of range. The next mesh has four
    // indices, which do not divide into triangles.
    outOfRange->triangles = {0, 1, 4};
    auto partial = Quad();
    partial->triangles = {0, 1, 2, 0};
    auto empty = std::make_shared<Mesh>();

    LogCapture log;
    QuadAt({0, 0, 10}, outOfRange);
    QuadAt({0, 0, 11}, partial);
    QuadAt({0, 0, 12}, empty);
    QuadAt({0, 0, 13}, nullptr);
    // Four unusable meshes but two errors: having no triangles is only worth a warning.
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "index 4"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no triangles"));
    EXPECT_EQ(world.Get<PhysicsWorld>().colliderCount(), 0);
    EXPECT_EQ(CastHits(), nullptr);
}

TEST_F(MeshColliderTest, AGivenMeshTakesEffectAtOnceAndIsBakedWhenGiven) {
    GameObject* go = QuadAt({0, 0, 10}, nullptr);
    auto* collider = go->GetComponent<MeshCollider>();
    EXPECT_EQ(CastHits(), nullptr);

    auto mesh = Quad();
    collider->SetSharedMesh(mesh);
    EXPECT_EQ(collider->sharedMesh(), mesh);
    EXPECT_EQ(CastHits(), go);

    // Editing the mesh afterwards does not reach the collider until the mesh is given again.
    for (Vector3& v : mesh->vertices) v.x += 5;
    EXPECT_EQ(CastHits(), go);
    collider->SetSharedMesh(mesh);
    // The same pointer is given again, so the collider must rebuild even when the mesh object is
    // unchanged. The quad now spans x = 4 to 6, out of reach.
    EXPECT_EQ(CastHits(), nullptr);

    collider->SetSharedMesh(nullptr);
    // Without a mesh the collider leaves the physics world altogether.
    EXPECT_EQ(world.Get<PhysicsWorld>().colliderCount(), 0);
}

TEST_F(MeshColliderTest, CopiesCollideOnTheirOwnAndOutliveTheOriginal) {
    // Stands beside the path, spanning x = 4 to 6, so only the copy can be hit once it is moved.
    GameObject* original = QuadAt({5, 0, 10});
    GameObject* copy = Instantiate(original);
    // The copy shares the Mesh object, yet has a collision shape that must survive the original's
    // destruction below.
    EXPECT_EQ(copy->GetComponent<MeshCollider>()->sharedMesh(), original->GetComponent<MeshCollider>()->sharedMesh());
    copy->transform()->SetPosition({0, 0, 12});
    EXPECT_EQ(CastHits(), copy);

    Destroy(original);
    world.Step(1.0f / 60);
    EXPECT_EQ(CastHits(), copy);
    EXPECT_NEAR(CastDistance(), 11.5f, kTolerance);
}
