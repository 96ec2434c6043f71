/*
 * Checks sphere casts and raycasts against boxes placed at known positions, so that each expected
 * distance follows from simple arithmetic. A sphere cast's distance is the near face minus the
 * radius, while a ray's is the near face itself. Most tests place boxes, cast along +z and compare
 * the object or distance that comes back. Later tests cover trigger settings, overlapping starts,
 * rejected arguments and allocations during repeated casts and steps.
 */
#include "platform/physics/Physics.h"

#include "platform/io/LogCapture.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"
#include "support/AllocationProbe.h"

#include <LinearMath/btAlignedAllocator.h>

#include <cmath>
#include <cstdlib>
#include <limits>

using namespace Engine;
using EngineTests::ExpectNear;

namespace {

class PhysicsTest : public EngineTests::PhysicsScene {};

// Counts allocations only; releases through CountedFree leave it unchanged.
int g_bulletAllocations = 0;
void* CountedAlloc(size_t size) {
    ++g_bulletAllocations;
    return std::malloc(size);
}
void CountedFree(void* p) { std::free(p); }

}  // namespace

TEST_F(PhysicsTest, SphereCastHitsABoxAheadAtItsNearFace) {
    GameObject* box = Box({0, 0, 10}, {2, 2, 2});
    RaycastHit hit;
    ASSERT_TRUE(Cast(hit));
    EXPECT_EQ(hit.collider, box->GetComponent<BoxCollider>());
    EXPECT_EQ(hit.transform(), box->transform());
    EXPECT_NEAR(hit.distance, 8.5f, kTolerance);  // the sphere's front touches z = 9
    ExpectNear(hit.point, {0, 0, 9});
    ExpectNear(hit.normal, {0, 0, -1});
}

TEST_F(PhysicsTest, SphereCastMissesBoxesBesideItsPath) {
    // The box's near side is at x - 1; the sphere reaches x = 0.5.
    const struct {
        float x;
        bool hit;
    } cases[] = {{3, false}, {1.6f, false}, {1.4f, true}, {-1.4f, true}, {-1.6f, false}};
    for (const auto& c : cases) {
        // Each row gets its own world, so a box from an earlier row cannot answer this cast. At x
        // = 1.4 the near side is at 0.4, inside the sphere's reach of 0.5; at 1.6 it is at 0.6,
        // outside.
        World scene;
        Box({c.x, 0, 10}, {2, 2, 2});
        EXPECT_EQ(CastHits() != nullptr, c.hit) << "box at x = " << c.x;
    }
}

TEST_F(PhysicsTest, SphereCastReportsTheNearestOfSeveral) {
    // The nearest box is added second of three, so neither the first nor the last one added is the
    // right answer.
    Box({0, 0, 20});
    GameObject* nearer = Box({0, 0, 10});
    Box({0, 0, 30});
    EXPECT_EQ(CastHits(), nearer);
    // A unit box at z = 10 has its near face at 9.5, and 9.5 - 0.5 = 9.
    EXPECT_NEAR(CastDistance(), 9.0f, kTolerance);
}

TEST_F(PhysicsTest, SphereCastStopsAtMaxDistance) {
    Box({0, 0, 10}, {2, 2, 2});  // reached after 8.5
    RaycastHit hit;
    // The limit applies to the centre's travel: 8.4 ends 0.1 short of contact and 8.6 passes it.
    EXPECT_FALSE(Physics::SphereCast({0, 0, 0}, kRadius, {0, 0, 1}, hit, 8.4f));
    EXPECT_TRUE(Physics::SphereCast({0, 0, 0}, kRadius, {0, 0, 1}, hit, 8.6f));
    EXPECT_FALSE(Physics::SphereCast({0, 0, 0}, kRadius, {0, 0, 1}, hit, 0));
}

TEST_F(PhysicsTest, DirectionNeedNotBeNormalized) {
    Box({0, 0, 10}, {2, 2, 2});
    RaycastHit hit;
    // Distance and limit stay in world units whatever the direction's length. Measured in
    // multiples of this direction, the answer would be 8.5 / 5 = 1.7.
    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, kRadius, {0, 0, 5}, hit, 8.6f));
    EXPECT_NEAR(hit.distance, 8.5f, kTolerance);
}

TEST_F(PhysicsTest, FarCastsAreAsPreciseAsNearOnes) {
    Box({0, 0, 5000}, {2, 2, 2});
    Box({0, 0, -3000}, {2, 2, 2});  // makes the world's extent large behind the caster too
    // The near face is at 4999, so the sphere travels 4998.5. The tolerance is five times the
    // usual one, yet tiny against the distance.
    EXPECT_NEAR(CastDistance(), 4998.5f, 0.05f);
}

TEST_F(PhysicsTest, LayerMaskSelectsWhatIsHit) {
    GameObject* obstacle = Box({0, 0, 10});
    GameObject* pickup = Box({0, 0, 20}, Vector3::one(), kInteractable);
    // This box is the closest of the three, so it wins whenever the mask includes its layer.
    GameObject* ignored = Box({0, 0, 5}, Vector3::one(), LayerMask::NameToLayer("Ignore Raycast"));

    EXPECT_EQ(CastHits(), obstacle);  // the default mask skips "Ignore Raycast"
    EXPECT_EQ(CastHits(LayerMask::GetMask({"Interactable"})), pickup);
    EXPECT_EQ(CastHits(LayerMask::GetMask({"Default"})), obstacle);
    EXPECT_EQ(CastHits(LayerMask::AllLayers), ignored);
    EXPECT_EQ(CastHits(LayerMask::GetMask({"Water"})), nullptr);

    obstacle->layer = kInteractable;  // read at query time
    EXPECT_EQ(CastHits(LayerMask::GetMask({"Interactable"})), obstacle);
    EXPECT_EQ(CastHits(LayerMask::GetMask({"Default"})), nullptr);
}

TEST_F(PhysicsTest, TriggersFollowTheQueryAndTheWorldDefault) {
    GameObject* trigger = Box({0, 0, 10});
    trigger->GetComponent<BoxCollider>()->isTrigger = true;
    // The solid box stands behind the trigger, so the object returned tells whether the trigger
    // was skipped.
    GameObject* solid = Box({0, 0, 20});

    EXPECT_TRUE(Physics::queriesHitTriggers());
    const struct {
        bool global;
        QueryTriggerInteraction query;
        GameObject* expected;
    } cases[] = {
        {true, QueryTriggerInteraction::UseGlobal, trigger}, {true, QueryTriggerInteraction::Collide, trigger},
        {true, QueryTriggerInteraction::Ignore, solid},      {false, QueryTriggerInteraction::UseGlobal, solid},
        {false, QueryTriggerInteraction::Collide, trigger},  {false, QueryTriggerInteraction::Ignore, solid},
    };
    for (const auto& c : cases) {
        // The setting stays in the world between rows, so each row sets it again. It matters only
        // for UseGlobal; Collide and Ignore override it.
        Physics::SetQueriesHitTriggers(c.global);
        EXPECT_EQ(CastHits(LayerMask::DefaultRaycastLayers, c.query), c.expected)
            << "global " << c.global << ", query " << static_cast<int>(c.query);
    }
}

TEST_F(PhysicsTest, TheTriggerDefaultBelongsToEachWorld) {
    Physics::SetQueriesHitTriggers(false);
    {
        // The new world becomes current and starts with its own default of true. When the block
        // ends, the outer world is current again with its false intact.
        World other;
        EXPECT_TRUE(Physics::queriesHitTriggers());
    }
    EXPECT_FALSE(Physics::queriesHitTriggers());
}

TEST_F(PhysicsTest, CollidersOverlappingTheStartAreNotHit) {
    Box({0, 0, 0}, {4, 4, 4});                       // the sphere starts inside
    GameObject* touching = Box({0, 0, 1}, {1, 1, 1});  // its near face touches the sphere's front
    Box({0, 0, -10}, {4, 4, 4});                     // behind, the sphere moves away
    GameObject* ahead = Box({0, 0, 10}, {2, 2, 2});
    EXPECT_EQ(CastHits(), ahead);
    EXPECT_NEAR(CastDistance(), 8.5f, kTolerance);

    // The ray starts inside the big box as well, but not in the touching one.
    RaycastHit hit;
    // The touching box begins at z = 0.5, so a ray from the origin starts outside it and can hit
    // it, although the sphere could not.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->gameObject(), touching);
    EXPECT_NEAR(hit.distance, 0.5f, kTolerance);
}

TEST_F(PhysicsTest, RaycastHitsThePointOnTheSurface) {
    GameObject* box = Box({0, 2, 10}, {2, 2, 2});
    RaycastHit hit;
    // The box covers y from 1 to 3. The ray passes above its centre, so the hit point must keep y
    // = 2.5, and a ray at 3.1 goes over the top.
    ASSERT_TRUE(Physics::Raycast({0, 2.5f, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.transform(), box->transform());
    EXPECT_NEAR(hit.distance, 9.0f, kTolerance);
    ExpectNear(hit.point, {0, 2.5f, 9});
    ExpectNear(hit.normal, {0, 0, -1});

    EXPECT_FALSE(Physics::Raycast({0, 3.1f, 0}, {0, 0, 1}, hit));  // a ray has no width
    EXPECT_FALSE(Physics::Raycast({0, 2.5f, 0}, {0, 0, 1}, hit, 8.9f));
    EXPECT_FALSE(Physics::Raycast({0, 2.5f, 0}, {0, 0, -1}, hit));
}

TEST_F(PhysicsTest, ASphereOfRadiusZeroIsARay) {
    Box({0, 0, 10}, {2, 2, 2});
    RaycastHit hit;
    // With no radius to subtract, the distance is the near face itself, z = 9.
    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 9.0f, kTolerance);
}

TEST_F(PhysicsTest, BadQueriesAreLoggedAndHitNothing) {
    // The box lies in the path of the +z casts, so their false results come from the bad argument
    // and not from an empty world.
    Box({0, 0, 10});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    LogCapture log;
    RaycastHit hit;
    EXPECT_FALSE(Physics::SphereCast({0, 0, 0}, kRadius, {0, 0, 0}, hit));
    EXPECT_FALSE(Physics::SphereCast({0, 0, 0}, -1, {0, 0, 1}, hit));
    EXPECT_FALSE(Physics::SphereCast({0, 0, 0}, nan, {0, 0, 1}, hit));
    EXPECT_FALSE(Physics::SphereCast({nan, 0, 0}, kRadius, {0, 0, 1}, hit));
    EXPECT_FALSE(Physics::SphereCast({0, 0, 0}, kRadius, {0, 0, 1}, hit, nan));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, hit));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, std::numeric_limits<float>::infinity(), 0}, hit));
    // Seven bad queries give seven errors, one for each call. They share one hit record, whose
    // collider must still be null at the end.
    EXPECT_EQ(log.Count(LogLevel::Error), 7);
    EXPECT_EQ(hit.collider, nullptr);
}

TEST_F(PhysicsTest, AnEmptyWorldHitsNothing) {
    RaycastHit hit;
    EXPECT_FALSE(Cast(hit));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
}

TEST_F(PhysicsTest, CastsAndSyncsAllocateNothingOnceWarm) {
    GameObject* moving = Box({0, 0, 10});
    // These boxes start at z = 20, behind the moving one, which goes no farther than z = 16.
    for (int i = 0; i < 20; ++i) Box({3.0f * static_cast<float>(i % 5), 0, 20.0f + static_cast<float>(i)});
    GameObject::Create("Ball")->AddComponent<SphereCollider>();
    auto step = [&](int i) {
        // The box changes place on every step, so each cast has a moved collider to account for.
        // It never leaves the path: at i % 50 = 49 its lower side is at 0.49 - 0.5 = -0.01, still
        // below the ray at y = 0.
        moving->transform()->SetPosition({0, 0.01f * static_cast<float>(i % 50), 10.0f + static_cast<float>(i % 7)});
        RaycastHit hit;
        EXPECT_TRUE(Cast(hit));
        EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
        world.Step(1.0f / 50);
    };
    // Warm-up comes before counting starts, so buffers that grow on first use are not counted.
    // Twenty steps pass through all seven z positions.
    for (int i = 0; i < 20; ++i) step(i);

    // Bullet allocates through its own hook, not operator new.
    g_bulletAllocations = 0;
    btAlignedAllocSetCustom(CountedAlloc, CountedFree);
    const uint64_t before = AllocationProbe::Count();
    for (int i = 0; i < 200; ++i) step(i);
    // Taken straight after the loop, so that only the 200 steps lie between the two readings.
    const uint64_t heap = AllocationProbe::Count() - before;
    // Null arguments put Bullet's default allocator back; the hook is global and would otherwise
    // stay in place for later tests.
    btAlignedAllocSetCustom(nullptr, nullptr);
    EXPECT_EQ(g_bulletAllocations, 0);
    EXPECT_EQ(heap, 0u);
}
