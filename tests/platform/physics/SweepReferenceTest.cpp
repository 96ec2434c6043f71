#include "platform/physics/Physics.h"

#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Mesh.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <random>

using namespace Engine;

namespace {

// Distance from a point to a turned box, in world units.
float DistanceToBox(Vector3 p, Vector3 center, Quaternion rotation, Vector3 half) {
    const Vector3 local = Quaternion::Inverse(rotation) * (p - center);
    const Vector3 outside(std::max(std::abs(local.x) - half.x, 0.0f), std::max(std::abs(local.y) - half.y, 0.0f),
                          std::max(std::abs(local.z) - half.z, 0.0f));
    return outside.magnitude();
}

// How far a sphere travels before it touches the box, by conservative advancement: the sphere can
// always move as far as its gap to the box without touching it.
std::optional<float> SweepDistance(Vector3 origin, Vector3 dir, float radius, float maxDistance, Vector3 center,
                                   Quaternion rotation, Vector3 half) {
    float t = 0;
    for (int i = 0; i < 10000 && t <= maxDistance; ++i) {
        const float gap = DistanceToBox(origin + dir * t, center, rotation, half) - radius;
        if (gap < 1e-5f) return t;
        t += gap;
    }
    return std::nullopt;
}

// Bullet's own sweep of the sphere through the world, which the casts answered with before: the
// nearest contact that does not start touching.
class BulletSweep : public btCollisionWorld::ConvexResultCallback {
public:
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool) override {
        if (result.m_hitFraction > 0 && result.m_hitFraction < m_closestHitFraction)
            m_closestHitFraction = result.m_hitFraction;
        return m_closestHitFraction;
    }
};

std::optional<float> BulletDistance(Vector3 origin, Vector3 dir, float radius, float maxDistance) {
    BulletSweep sweep;
    btSphereShape sphere(radius);
    const Vector3 to = origin + dir * maxDistance;
    World::Current().Get<PhysicsWorld>().collisionWorld().convexSweepTest(
        &sphere, btTransform(btQuaternion::getIdentity(), btVector3(origin.x, origin.y, origin.z)),
        btTransform(btQuaternion::getIdentity(), btVector3(to.x, to.y, to.z)), sweep);
    if (!sweep.hasHit()) return std::nullopt;
    return sweep.m_closestHitFraction * maxDistance;
}

// A slab of the tube between two radii, like the rings the track is made of, in `steps` pieces.
std::shared_ptr<Mesh> RingSlab(float inner, float outer, float fromDeg, float toDeg, int steps, float depth) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "RingSlab";
    for (int i = 0; i <= steps; ++i) {
        const float a = (fromDeg + (toDeg - fromDeg) * static_cast<float>(i) / static_cast<float>(steps)) * 0.0174533f;
        for (const float r : {inner, outer})
            for (const float z : {-depth / 2, depth / 2}) mesh->vertices.push_back({r * std::cos(a), r * std::sin(a), z});
    }
    // Vertex 4i + 2 (outer) + (back): the four faces between two steps, and the two ends.
    const auto quad = [&](int a, int b, int c, int d) { mesh->triangles.insert(mesh->triangles.end(), {a, b, c, a, c, d}); };
    for (int i = 0; i < steps; ++i) {
        const int p = 4 * i, q = 4 * (i + 1);
        quad(p, q, q + 1, p + 1);          // inner wall
        quad(p + 2, q + 2, q + 3, p + 3);  // outer wall
        quad(p, q, q + 2, p + 2);          // front
        quad(p + 1, q + 1, q + 3, p + 3);  // back
    }
    quad(0, 1, 3, 2);
    const int last = 4 * steps;
    quad(last, last + 1, last + 3, last + 2);
    return mesh;
}

class SweepReferenceTest : public EngineTests::PhysicsScene {
protected:
    float range(float lo, float hi) { return lo + (hi - lo) * unit_(rng_); }

    std::mt19937 rng_{1234};
    std::uniform_real_distribution<float> unit_{0, 1};
};

}  // namespace

// Random turned and scaled boxes against random casts.
TEST_F(SweepReferenceTest, SphereCastsAgreeWithADirectComputation) {
    int hits = 0, misses = 0;
    float worst = 0;
    for (int i = 0; i < 400; ++i) {
        World scene;
        const Vector3 center(range(-2, 2), range(-2, 2), range(4, 20));
        const Vector3 size(range(0.05f, 2), range(0.05f, 2), range(0.05f, 2));
        const Vector3 scale(range(-2, 2), range(-2, 2), range(-2, 2));
        const Quaternion rotation = Quaternion::Euler(range(0, 360), range(0, 360), range(0, 360));
        GameObject* box = Box(center, size);
        box->transform()->SetRotation(rotation);
        box->transform()->SetLocalScale(scale);

        const Vector3 dir = Vector3(range(-0.3f, 0.3f), range(-0.3f, 0.3f), 1).normalized();
        const float radius = range(0.1f, 1.5f);
        const float maxDistance = 30;
        const Vector3 scaled = Vector3::Scale(size, scale);
        const Vector3 half = Vector3(std::abs(scaled.x), std::abs(scaled.y), std::abs(scaled.z)) * 0.5f;
        // Near-grazing casts flip between hit and miss with the smallest error: bracket the answer by
        // a slightly smaller and a slightly larger sphere.
        const auto outer = SweepDistance({0, 0, 0}, dir, radius + 0.01f, maxDistance, center, rotation, half);
        const auto inner = SweepDistance({0, 0, 0}, dir, radius - 0.01f, maxDistance, center, rotation, half);
        if (outer.has_value() != inner.has_value()) continue;
        if (outer && *outer == 0) continue;  // starts overlapping

        RaycastHit hit;
        const bool got = Physics::SphereCast({0, 0, 0}, radius, dir, hit, maxDistance);
        ASSERT_EQ(got, outer.has_value()) << "case " << i;
        if (!got) {
            ++misses;
            continue;
        }
        ++hits;
        const auto exact = SweepDistance({0, 0, 0}, dir, radius, maxDistance, center, rotation, half);
        worst = std::max(worst, std::abs(hit.distance - *exact));
        EXPECT_GE(hit.distance, *outer - 1e-3f) << "case " << i;
        EXPECT_LE(hit.distance, *inner + 1e-3f) << "case " << i;
        EXPECT_LT(DistanceToBox(hit.point, center, rotation, half), 0.01f) << "case " << i;
    }
    EXPECT_GT(hits, 50);
    EXPECT_GT(misses, 50);
    EXPECT_LT(worst, 0.005f);
}

// Casts along the tube, as the vehicle and the autopilot make them, and random ones, against turned and
// scaled ring slabs: the exact sweep answers what Bullet's sweep of the triangle mesh answered, to
// within Bullet's own tolerance.
TEST_F(SweepReferenceTest, SphereCastsAgainstMeshesAgreeWithBulletsSweep) {
    rng_.seed(99);
    int hits = 0, misses = 0;
    float worst = 0;
    for (int i = 0; i < 300; ++i) {
        World scene;
        const float from = range(0, 360);
        GameObject* ring = GameObject::Create("Ring");
        ring->transform()->SetPosition({0, 0, range(3, 40)});
        ring->transform()->SetRotation(i % 2 ? Quaternion::Euler(0, 0, range(0, 360))
                                             : Quaternion::Euler(range(-30, 30), range(-30, 30), range(0, 360)));
        ring->transform()->SetLocalScale(i % 3 ? Vector3::one() : Vector3(range(0.5f, 2), range(0.5f, 2), range(-2, 2)));
        ring->AddComponent<MeshCollider>(RingSlab(range(2, 3), range(3.5f, 5), from, from + range(20, 200), 9, range(0.3f, 2)));

        const float angle = range(0, 6.2832f), r = range(1.5f, 5.5f);
        const Vector3 origin(r * std::cos(angle), r * std::sin(angle), range(-2, 1));
        const Vector3 dir = i % 4 ? Vector3::forward() : Vector3(range(-0.3f, 0.3f), range(-0.3f, 0.3f), 1).normalized();
        const float radius = range(0.2f, 1.2f);
        const float maxDistance = 60;
        // As for boxes, a cast that grazes an edge may go either way: bracket it.
        const auto outer = BulletDistance(origin, dir, radius + 0.01f, maxDistance);
        const auto inner = BulletDistance(origin, dir, radius - 0.01f, maxDistance);
        if (outer.has_value() != inner.has_value()) continue;

        RaycastHit hit;
        const bool got = Physics::SphereCast(origin, radius, dir, hit, maxDistance);
        const auto bullet = BulletDistance(origin, dir, radius, maxDistance);
        ASSERT_EQ(got, bullet.has_value()) << "case " << i;
        if (!got) {
            ++misses;
            continue;
        }
        ++hits;
        worst = std::max(worst, std::abs(hit.distance - *bullet));
        EXPECT_NEAR(hit.distance, *bullet, 5e-3f) << "case " << i;
    }
    EXPECT_GT(hits, 50);
    EXPECT_GT(misses, 50);
    EXPECT_LT(worst, 5e-3f);
}
