#include "scene/MeshFactory.h"

#include "platform/core/World.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "scene/TrackLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <tuple>

using namespace Quillfen::Vorlane;
using Engine::Vector3;

namespace {

struct Shape {
    const char* name;
    std::function<std::shared_ptr<Engine::Mesh>()> make;
    Vector3 min, max;  // the solid's expected extent
};

const Shape kShapes[] = {
    {"Box", [] { return MeshFactory::Box({2, 4, 6}); }, {-1, -2, -3}, {1, 2, 3}},
    {"Tube", [] { return MeshFactory::Tube(10, 10.6f, 60, 32, 4); }, {-10.6f, -10.6f, 0}, {10.6f, 10.6f, 60}},
    // A quarter ring below the axis, from straight down (0 degrees) towards +x.
    {"RingSegment", [] { return MeshFactory::RingSegment(5, 10, 0, 90, 2); }, {0, -10, -1}, {10, 0, 1}},
    {"WholeRing", [] { return MeshFactory::RingSegment(5, 10, 0, 360, 1); }, {-10, -10, -0.5f}, {10, 10, 0.5f}},
    {"Wedge", [] { return MeshFactory::Wedge(3, 4, 5); }, {-1.5f, 0, -2.5f}, {1.5f, 4, 2.5f}},
    {"Disc", [] { return MeshFactory::Disc(0.6f, 0.2f, 16); }, {-0.6f, -0.6f, -0.1f}, {0.6f, 0.6f, 0.1f}},
    {"Octahedron", [] { return MeshFactory::Octahedron(0.7f); }, {-0.7f, -0.7f, -0.7f}, {0.7f, 0.7f, 0.7f}},
    // A nose narrower than the tail and lifted above it.
    {"TaperedBox", [] { return MeshFactory::TaperedBox({2, 1}, {0.4f, 0.2f}, 3, {0, 0.5f}); }, {-1, -0.5f, -1.5f}, {1, 0.6f, 1.5f}},
    {"Sphere", [] { return MeshFactory::Sphere(0.8f, 8, 12); }, {-0.8f, -0.8f, -0.8f}, {0.8f, 0.8f, 0.8f}},
};

// Positions rounded so that the same corner computed twice is one key.
using Key = std::tuple<long, long, long>;
Key KeyOf(Vector3 p) { return {std::lround(p.x * 1e3f), std::lround(p.y * 1e3f), std::lround(p.z * 1e3f)}; }

void ExpectNear(Vector3 a, Vector3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-3f) << what;
}

}  // namespace

// A renderer culls back faces and the mesh collider bakes the triangles: every shape must be a clean
// closed solid, facing outward, with bounds that fit it.
TEST(MeshFactoryTest, ShapesAreClosedOutwardFacingSolidsWithFittedBounds) {
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        const auto mesh = shape.make();
        ASSERT_EQ(mesh->normals.size(), mesh->vertices.size());
        ASSERT_EQ(mesh->uv.size(), mesh->vertices.size());
        ASSERT_FALSE(mesh->triangles.empty());
        ASSERT_EQ(mesh->triangles.size() % 3, 0u);

        // Each directed edge once, and its reverse once: closed and consistently wound.
        std::map<std::pair<Key, Key>, int> edges;
        Vector3 centroid;
        for (const Vector3& v : mesh->vertices) centroid += v / static_cast<float>(mesh->vertices.size());
        for (size_t t = 0; t < mesh->triangles.size(); t += 3) {
            const int i[3] = {mesh->triangles[t], mesh->triangles[t + 1], mesh->triangles[t + 2]};
            for (int k : i) ASSERT_TRUE(k >= 0 && k < static_cast<int>(mesh->vertices.size()));
            const Vector3 a = mesh->vertices[static_cast<size_t>(i[0])], b = mesh->vertices[static_cast<size_t>(i[1])],
                          c = mesh->vertices[static_cast<size_t>(i[2])];
            const Vector3 face = Vector3::Cross(b - a, c - a);
            ASSERT_GT(face.magnitude(), 1e-6f) << "degenerate triangle " << t / 3;
            for (int k : i)
                EXPECT_GT(Vector3::Dot(face, mesh->normals[static_cast<size_t>(k)]), 0) << "triangle " << t / 3;
            for (int e = 0; e < 3; ++e)
                ++edges[{KeyOf(mesh->vertices[static_cast<size_t>(i[e])]),
                         KeyOf(mesh->vertices[static_cast<size_t>(i[(e + 1) % 3])])}];
        }
        for (const auto& [edge, count] : edges) {
            EXPECT_EQ(count, 1) << "an edge is used twice in the same direction";
            const auto reverse = edges.find({edge.second, edge.first});
            EXPECT_TRUE(reverse != edges.end() && reverse->second == 1) << "an open edge";
        }

        ExpectNear(mesh->bounds.min(), shape.min, "bounds min");
        ExpectNear(mesh->bounds.max(), shape.max, "bounds max");
    }
}

// The tube is cut along z so that the bend can curve it; one long quad would stay straight.
TEST(MeshFactoryTest, TubeHasARingAtLeastEveryRingSpacing) {
    const auto mesh = MeshFactory::Tube(10, 10.6f, 60, 32, 4);
    std::map<long, int> ringsAtZ;
    for (const Vector3& v : mesh->vertices) ++ringsAtZ[std::lround(v.z * 1e3f)];
    long previous = -1;
    for (const auto& [z, count] : ringsAtZ) {
        if (previous >= 0) {
            EXPECT_LE(z - previous, 4000) << "gap along the tube at z = " << z / 1e3;
        }
        previous = z;
    }
    EXPECT_EQ(previous, 60000);
}

// The collider made from a ring segment is hit exactly where the segment is drawn.
TEST(MeshFactoryTest, RingSegmentColliderMatchesItsAngles) {
    Engine::World world;
    Engine::GameObject* ring = Engine::GameObject::Create("Ring");
    ring->AddComponent<Engine::MeshCollider>(MeshFactory::RingSegment(6, 10, 40, 100, 1));
    ring->transform()->SetPosition({0, 0, 10});
    for (float angle = 0; angle < 360; angle += 5) {
        Engine::RaycastHit hit;
        const bool blocked = Engine::Physics::SphereCast(TrackLayout::Polar(angle, 8, 0), 0.1f, {0, 0, 1}, hit, 20);
        const bool inside = angle > 41 && angle < 99;
        const bool outside = angle < 39 || angle > 101;
        if (inside) {
            EXPECT_TRUE(blocked) << angle;
        }
        if (outside) {
            EXPECT_FALSE(blocked) << angle;
        }
    }
}
