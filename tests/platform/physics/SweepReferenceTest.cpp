#include "platform/physics/Physics.h"

#include "platform/physics/PhysicsScene.h"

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

class SweepReferenceTest : public EngineTests::PhysicsScene {};

}  // namespace

// Random turned and scaled boxes against random casts.
TEST_F(SweepReferenceTest, SphereCastsAgreeWithADirectComputation) {
    std::mt19937 rng(1234);
    std::uniform_real_distribution<float> unit(0, 1);
    auto range = [&](float lo, float hi) { return lo + (hi - lo) * unit(rng); };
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
