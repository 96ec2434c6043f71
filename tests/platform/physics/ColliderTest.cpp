#include "platform/physics/Collider.h"

#include "platform/io/LogCapture.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

using namespace Engine;
using EngineTests::ExpectNear;

namespace {

class ColliderTest : public EngineTests::PhysicsScene {
protected:
    PhysicsWorld& physics() { return world.Get<PhysicsWorld>(); }
};

}  // namespace

TEST_F(ColliderTest, AMovedObjectIsHitAtItsNewPlace) {
    GameObject* box = Box({5, 0, 10}, {2, 2, 2});
    EXPECT_EQ(CastHits(), nullptr);

    box->transform()->SetPosition({0, 0, 20});
    EXPECT_EQ(CastHits(), box);
    EXPECT_NEAR(CastDistance(), 18.5f, kTolerance);

    box->transform()->SetPosition({0, 0, 6});
    EXPECT_NEAR(CastDistance(), 4.5f, kTolerance);
}

TEST_F(ColliderTest, MovingAParentMovesItsColliders) {
    GameObject* block = GameObject::Create("Block");
    GameObject* child = Box({0, 0, 0}, {2, 2, 2});
    child->transform()->SetParent(block->transform(), false);
    child->transform()->SetLocalPosition({0, 0, 3});

    block->transform()->SetPosition({0, 0, 10});  // the scroller moves whole blocks
    EXPECT_EQ(CastHits(), child);
    EXPECT_NEAR(CastDistance(), 11.5f, kTolerance);

    block->transform()->SetPosition({0, 5, 10});
    EXPECT_EQ(CastHits(), nullptr);
}

// Blocks move a little every frame, and their colliders' boxes in Bullet's tree reach ahead of them:
// a block that turns back, stops, moves sideways or jumps is still hit where it is, and only there.
TEST_F(ColliderTest, CollidersMovingEveryFrameAreHitWhereTheyAreNow) {
    struct Leg {
        Vector3 step;
        int frames;
    };
    const Leg legs[] = {{{0, 0, -0.5f}, 12}, {{0, 0, 0.5f}, 6}, {{0, 0, 0}, 3}, {{0, 0, -0.1f}, 20},
                        {{0.4f, 0, 0}, 5}, {{-0.4f, 0, 0}, 5}, {{0, 0, 40}, 1}, {{0, 0, -0.5f}, 4}};
    GameObject* block = GameObject::Create("Block");
    GameObject* box = Box({0, 0, 0}, {2, 2, 2});
    box->transform()->SetParent(block->transform(), false);
    GameObject* beside = Box({8, 0, 10}, {2, 2, 2});
    Vector3 at{0, 0, 20};
    block->transform()->SetPosition(at);
    for (const Leg& leg : legs) {
        for (int frame = 0; frame < leg.frames; ++frame) {
            at = at + leg.step;
            block->transform()->SetPosition(at);
            RaycastHit hit;
            // Straight at it (its face, or beyond x = 1 its edge), and past it at the box beside.
            ASSERT_EQ(Cast(hit), std::abs(at.x) < 1 + kRadius) << at.x << " " << at.z;
            if (std::abs(at.x) <= 1) {
                EXPECT_NEAR(hit.distance, at.z - 1 - kRadius, kTolerance) << at.z;
            }
            ASSERT_TRUE(Physics::SphereCast({8, 0, 0}, kRadius, {0, 0, 1}, hit));
            EXPECT_EQ(hit.collider->gameObject(), beside);
        }
    }
}

TEST_F(ColliderTest, TurningAnObjectOrItsParentTurnsItsCollider) {
    // A slab 10 long along its local z, turned 30 degrees about y: its axis runs along (0.5, 0, 0.866)
    // and crosses z = 4.33 near x = 2.5 (near x = -2.5 if the turn went the wrong way). Its near face
    // lies 0.1 off the axis, along the slab's local x, now (0.866, 0, -0.5).
    for (bool turnParent : {false, true}) {
        World scene;
        GameObject* pivot = GameObject::Create("Pivot");
        GameObject* slab = Box({0, 0, 0}, {0.2f, 1, 10});
        slab->transform()->SetParent(pivot->transform(), false);
        (turnParent ? pivot : slab)->transform()->SetLocalEulerAngles({0, 30, 0});
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({-10, 0, 4.33f}, {1, 0, 0}, hit)) << "parent turned: " << turnParent;
        EXPECT_NEAR(hit.point.x, (0.5f * 4.33f - 0.1f) / 0.866f, kTolerance) << "parent turned: " << turnParent;
        ExpectNear(hit.normal, {-0.866f, 0, 0.5f});
    }
}

TEST_F(ColliderTest, APlacementThatIsNotANumberIsLoggedAndIgnored) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    GameObject* box = Box({0, 0, 10});
    ASSERT_EQ(CastHits(), box);  // placed by the query's sync
    LogCapture log;
    box->transform()->SetPosition({nan, 0, 10});
    EXPECT_EQ(CastHits(), box);  // where it last was
    EXPECT_EQ(CastHits(), box);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);

    GameObject* lost = GameObject::Create("Lost");
    lost->transform()->SetLocalScale({1, nan, 1});
    lost->AddComponent<BoxCollider>();  // never placed: not in the queries at all
    box->transform()->SetPosition({5, 0, 10});
    EXPECT_EQ(CastHits(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 2);

    lost->transform()->SetLocalScale({1, 1, 1});
    lost->transform()->SetPosition({0, 0, 10});
    EXPECT_EQ(CastHits(), lost);
}

TEST_F(ColliderTest, DisabledInactiveAndDestroyedCollidersAreNotHit) {
    GameObject* box = Box({0, 0, 10});
    auto* collider = box->GetComponent<BoxCollider>();

    collider->SetEnabled(false);
    EXPECT_EQ(CastHits(), nullptr);
    EXPECT_EQ(physics().colliderCount(), 0);
    collider->SetEnabled(true);
    EXPECT_EQ(CastHits(), box);

    box->SetActive(false);
    EXPECT_EQ(CastHits(), nullptr);
    box->SetActive(true);
    EXPECT_EQ(CastHits(), box);

    Destroy(collider);
    world.Step(1.0f / 60);
    EXPECT_EQ(CastHits(), nullptr);

    GameObject* other = Box({0, 0, 12});
    EXPECT_EQ(CastHits(), other);
    Destroy(other);
    world.Step(1.0f / 60);
    EXPECT_EQ(CastHits(), nullptr);
    EXPECT_EQ(physics().colliderCount(), 0);
}

TEST_F(ColliderTest, AColliderAddedToAnInactiveObjectJoinsWhenActivated) {
    GameObject* box = GameObject::Create("Box");
    box->SetActive(false);
    box->transform()->SetPosition({0, 0, 10});
    box->AddComponent<BoxCollider>();
    EXPECT_EQ(CastHits(), nullptr);
    box->SetActive(true);
    EXPECT_EQ(CastHits(), box);
}

TEST_F(ColliderTest, PlacementsAreSyncedBeforeEveryFixedStep) {
    GameObject* box = Box({0, 0, 10});
    box->transform()->SetPosition({0, 0, 30});
    world.Step(1.0f / 50);  // one fixed step, no query
    const btCollisionObject* object = physics().collisionWorld().getCollisionObjectArray()[0];
    EXPECT_FLOAT_EQ(object->getWorldTransform().getOrigin().z(), 30.0f);
    btVector3 lo, hi;
    object->getCollisionShape()->getAabb(object->getWorldTransform(), lo, hi);
    EXPECT_NEAR(lo.z(), 29.5f, kTolerance);
}

namespace {

// A collider under a parent placed at `position` with `scale`, whose lossy scale it takes.
struct ScaleCase {
    Vector3 position;
    Vector3 scale;
    float distance;  // of the look-ahead sphere's hit; -1 for a miss
};

}  // namespace

TEST_F(ColliderTest, BoxesScaleWithTheirObjects) {
    const ScaleCase cases[] = {
        {{0, 0, 10}, {1, 1, 1}, 9.0f},     {{0, 0, 10}, {1, 1, 3}, 8.0f},
        {{0, 0, 10}, {1, 1, -3}, 8.0f},    // mirrored, as deep
        {{1.5f, 0, 10}, {1.6f, 1, 1}, -1}, // reaches x = 0.7 only
        {{1.5f, 0, 10}, {2.4f, 1, 1}, 9.1f},  // meets the edge at x = 0.3, z = 9.5
    };
    for (const ScaleCase& c : cases) {
        World scene;
        GameObject* parent = GameObject::Create("Parent");
        parent->transform()->SetPosition(c.position);
        parent->transform()->SetLocalScale(c.scale);
        Box(Vector3::zero())->transform()->SetParent(parent->transform(), false);
        EXPECT_NEAR(CastDistance(), c.distance, kTolerance)
            << "scale " << c.scale.x << ", " << c.scale.y << ", " << c.scale.z;
    }
}

TEST_F(ColliderTest, ABoxCentreIsScaledAndResizingTakesEffect) {
    GameObject* box = Box({0, 0, 10}, {2, 2, 2});
    box->GetComponent<BoxCollider>()->center = {0, 0, -1};
    box->transform()->SetLocalScale({1, 1, 2});
    EXPECT_NEAR(CastDistance(), 5.5f, kTolerance);  // centre at z = 8, half depth 2

    box->transform()->SetLocalScale({1, 1, 1});
    EXPECT_NEAR(CastDistance(), 7.5f, kTolerance);
    box->GetComponent<BoxCollider>()->size = {2, 2, 4};
    EXPECT_NEAR(CastDistance(), 6.5f, kTolerance);
}

TEST_F(ColliderTest, SpheresGrowWithTheirLargestScaleAxis) {
    const ScaleCase cases[] = {
        {{0, 0, 10}, {1, 1, 1}, 8.5f},     {{0, 0, 10}, {1, 3, 1}, 6.5f},
        {{0, 0, 10}, {0.5f, -0.5f, 0.5f}, 9.0f},
        {{2, 0, 10}, {1, 1, 1}, -1},       // 2 apart, radii 1 + 0.5
        {{2, 0, 10}, {1, 2, 1}, 10.0f - std::sqrt(6.25f - 4.0f)},
    };
    for (const ScaleCase& c : cases) {
        World scene;
        GameObject* parent = GameObject::Create("Parent");
        parent->transform()->SetPosition(c.position);
        parent->transform()->SetLocalScale(c.scale);
        GameObject* ball = GameObject::Create("Ball", parent->transform());
        ball->AddComponent<SphereCollider>(1.0f);
        EXPECT_NEAR(CastDistance(), c.distance, kTolerance)
            << "scale " << c.scale.x << ", " << c.scale.y << ", " << c.scale.z;
    }
}

TEST_F(ColliderTest, ASphereCentreIsInLocalSpace) {
    GameObject* ball = GameObject::Create("Ball");
    ball->transform()->SetPosition({0, 0, 10});
    ball->transform()->SetLocalEulerAngles({0, 90, 0});
    ball->AddComponent<SphereCollider>(1.0f, Vector3(2, 0, 0));  // local +x is world -z
    EXPECT_NEAR(CastDistance(), 6.5f, kTolerance);
}

TEST_F(ColliderTest, AnInstantiatedCopyHasAColliderOfItsOwn) {
    GameObject* original = Box({5, 0, 10}, {2, 2, 2});
    original->GetComponent<BoxCollider>()->isTrigger = true;
    GameObject* copy = Instantiate(original);
    auto* copied = copy->GetComponent<BoxCollider>();
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, original->GetComponent<BoxCollider>());
    EXPECT_TRUE(copied->isTrigger);
    EXPECT_EQ(copied->size, Vector3(2, 2, 2));
    EXPECT_EQ(physics().colliderCount(), 2);

    EXPECT_EQ(CastHits(), nullptr);  // both beside the path
    copy->transform()->SetPosition({0, 0, 10});
    EXPECT_EQ(CastHits(), copy);
    copy->transform()->SetPosition({5, 0, 10});
    original->transform()->SetPosition({0, 0, 20});
    EXPECT_EQ(CastHits(), original);

    copy->transform()->SetPosition({0, 0, 10});
    Destroy(original);
    world.Step(1.0f / 60);
    EXPECT_EQ(CastHits(), copy);
    EXPECT_EQ(physics().colliderCount(), 1);
}

TEST_F(ColliderTest, CollidersOfACopiedHierarchyFollowTheCopy) {
    GameObject* block = GameObject::Create("Block");
    block->SetActive(false);  // a pool template
    GameObject* part = Box(Vector3::zero(), {2, 2, 2});
    part->transform()->SetParent(block->transform(), false);
    part->transform()->SetLocalPosition({0, 0, 3});

    GameObject* placed = Instantiate(block);
    EXPECT_EQ(CastHits(), nullptr);  // the copy is inactive, like its template
    placed->SetActive(true);
    placed->transform()->SetPosition({0, 0, 10});
    RaycastHit hit;
    ASSERT_TRUE(Cast(hit));
    EXPECT_EQ(hit.transform()->parent(), placed->transform());
    EXPECT_NEAR(hit.distance, 11.5f, kTolerance);
}

TEST_F(ColliderTest, ACollidersOwnSettingsTakeEffectAtTheNextCastWhileNothingMoves) {
    struct Case {
        const char* change;
        bool sphere;
        std::function<void(GameObject*)> apply;
        float distance;
    };
    const Case cases[] = {
        {"box centre", false, [](GameObject* go) { go->GetComponent<BoxCollider>()->center = {0, 0, -4}; }, 4.5f},
        {"box size", false, [](GameObject* go) { go->GetComponent<BoxCollider>()->size = {6, 6, 6}; }, 6.5f},
        {"sphere radius", true, [](GameObject* go) { go->GetComponent<SphereCollider>()->radius = 3; }, 6.5f},
        {"sphere centre", true, [](GameObject* go) { go->GetComponent<SphereCollider>()->center = {0, 0, 5}; }, 13.5f},
    };
    for (const Case& c : cases) {
        World scene;
        GameObject* go = c.sphere ? GameObject::Create("Ball") : Box({0, 0, 10}, {2, 2, 2});
        if (c.sphere) {
            go->transform()->SetPosition({0, 0, 10});
            go->AddComponent<SphereCollider>(1.0f);
        }
        EXPECT_NEAR(CastDistance(), 8.5f, kTolerance) << c.change;
        c.apply(go);
        EXPECT_NEAR(CastDistance(), c.distance, kTolerance) << c.change;
    }
}

// A block woken far ahead brings many colliders at once: they join Bullet's tree a few per fixed step,
// and a query meets those still waiting on its path all the same, at any distance.
TEST_F(ColliderTest, CollidersEnabledTogetherJoinTheTreeAFewPerStepYetEveryQueryMeetsThem) {
    constexpr int kMany = 3 * PhysicsWorld::kPlacementsPerStep;
    std::vector<GameObject*> boxes;
    for (int i = 0; i < kMany; ++i) boxes.push_back(Box({3.0f * static_cast<float>(i), 0, 20}, {2, 2, 2}));
    physics().BeforeFixedStep();
    EXPECT_EQ(physics().collisionWorld().getNumCollisionObjects(), PhysicsWorld::kPlacementsPerStep);
    EXPECT_EQ(physics().waitingCount(), kMany - PhysicsWorld::kPlacementsPerStep);

    // The last box waits, beyond the tree's boxes; the cast's reach still takes it in.
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast({3.0f * (kMany - 1), 0, 0}, kRadius, Vector3::forward(), hit, Physics::Infinity));
    EXPECT_EQ(hit.collider->gameObject(), boxes.back());
    EXPECT_NEAR(hit.distance, 18.5f, kTolerance);
    ASSERT_TRUE(Physics::Raycast({3.0f * (kMany - 2), 0, 0}, Vector3::forward(), hit, Physics::Infinity));
    EXPECT_EQ(hit.collider->gameObject(), boxes[kMany - 2]);
    // Only what the queries' paths met was placed early; nothing else of the row was.
    EXPECT_EQ(physics().collisionWorld().getNumCollisionObjects(), PhysicsWorld::kPlacementsPerStep + 2);

    physics().BeforeFixedStep();
    physics().BeforeFixedStep();
    EXPECT_EQ(physics().waitingCount(), 0);
    EXPECT_EQ(physics().collisionWorld().getNumCollisionObjects(), kMany);
    // A waiting collider disabled is gone from the queries too.
    GameObject* late = nullptr;
    for (int i = 0; i <= PhysicsWorld::kPlacementsPerStep; ++i) late = Box({-3.0f * static_cast<float>(i + 1), 0, 5});
    physics().BeforeFixedStep();
    ASSERT_EQ(physics().waitingCount(), 1);
    late->GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_EQ(physics().waitingCount(), 0);
    EXPECT_FALSE(Physics::SphereCast(late->transform()->position() - Vector3{0, 0, 5}, kRadius, Vector3::forward(), hit,
                                     Physics::Infinity));
}

// Colliders placed together and moving alike (a block's) leave their boxes in the tree on different
// steps after their first one, so no step refreshes them all at once.
TEST_F(ColliderTest, CollidersPlacedTogetherLeaveTheirBoxesOnDifferentSteps) {
    constexpr int kCount = PhysicsWorld::kPlacementsPerStep;
    GameObject* block = GameObject::Create("Block");
    for (int i = 0; i < kCount; ++i)
        Box({3.0f * static_cast<float>(i), 0, 40}, {2, 2, 2})->transform()->SetParent(block->transform(), true);
    physics().BeforeFixedStep();
    const btCollisionObjectArray& objects = physics().collisionWorld().getCollisionObjectArray();
    ASSERT_EQ(objects.size(), kCount);

    std::vector<float> boxLo;
    for (int i = 0; i < kCount; ++i) boxLo.push_back(objects[i]->getBroadphaseHandle()->m_aabbMin.z());
    std::vector<int> refreshes(kCount);
    int most = 0;
    for (int step = 1; step <= 24; ++step) {
        block->transform()->SetPosition({0, 0, -0.5f * static_cast<float>(step)});
        physics().BeforeFixedStep();
        int refreshed = 0;
        for (int i = 0; i < kCount; ++i) {
            const float lo = objects[i]->getBroadphaseHandle()->m_aabbMin.z();
            if (lo != boxLo[static_cast<size_t>(i)]) ++refreshed, ++refreshes[static_cast<size_t>(i)];
            boxLo[static_cast<size_t>(i)] = lo;
        }
        if (step > 1) most = std::max(most, refreshed);  // the first move takes every box out of its own
    }
    EXPECT_LE(most, kCount / 2);
    for (int i = 0; i < kCount; ++i) EXPECT_GE(refreshes[static_cast<size_t>(i)], 4) << "collider " << i;
}
