#include "app/PathChooser.h"

#include "platform/core/World.h"
#include "platform/math/Mathf.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

using namespace Engine;
using Headless::DriveState;
using Headless::PathChoice;
using Headless::PathChooser;

namespace {

constexpr float kRadius = 7;  // the vehicle's distance from the axis
constexpr float kSpeed = 60;
constexpr float kSteerRate = 80;
constexpr float kStart = -90;  // the vehicle starts at the bottom of the tube

float AngleBetween(float a, float b) { return std::abs(Mathf::Repeat(a - b + 180.0f, 360.0f) - 180.0f); }

Vector3 OnCircle(float degrees, float radius, float z) {
    const float a = degrees * Mathf::Deg2Rad;
    return {radius * std::cos(a), radius * std::sin(a), z};
}

// A stretch of tube: the vehicle circles its axis (the z axis) at radius 7; obstacles are boxes
// around the circumference, moved together by the track object as the scroller would move a block.
class PathChooserTest : public ::testing::Test {
protected:
    // Boxes every 10 degrees from radius 5 to 9, except within half of `gapWidth` of each gap angle.
    void Ring(float z, std::initializer_list<float> gaps, float gapWidth = 40) {
        for (int a = 0; a < 360; a += 10) {
            bool open = false;
            for (const float g : gaps) open = open || AngleBetween(static_cast<float>(a), g) < gapWidth / 2;
            if (!open) Block(static_cast<float>(a), z);
        }
    }
    void Block(float degrees, float z) {
        GameObject* box = GameObject::Create("Obstacle", track->transform());
        box->transform()->SetLocalPosition(OnCircle(degrees, kRadius, z));
        box->transform()->SetLocalEulerAngles({0, 0, degrees});
        box->AddComponent<BoxCollider>(Vector3{4, 1.4f, 2});
    }

    DriveState Drive(float degrees, bool inside = true) const {
        return {{0, 0, 0}, OnCircle(degrees, kRadius, 0), kSpeed, kSteerRate, inside, 0.5f};
    }
    static PathChooser::Settings Look() {
        PathChooser::Settings s;
        s.lookAhead = 200;
        s.margin = 3;
        s.latency = 1.0f / 60;
        s.obstacleMask = LayerMask::DefaultRaycastLayers;
        return s;
    }
    static constexpr float kNone = std::numeric_limits<float>::quiet_NaN();

    World world;
    GameObject* track = GameObject::Create("Track");
    PathChooser chooser;
};

}  // namespace

TEST_F(PathChooserTest, AnOpenTubeKeepsTheVehicleWhereItIs) {
    const PathChoice c = chooser.Choose(Drive(kStart), Look(), 0, kNone);
    EXPECT_FLOAT_EQ(c.offsetDegrees, 0);
    EXPECT_GE(c.clearDistance, 150);
}

TEST_F(PathChooserTest, HeadsForTheOneGapOfARingTheShorterWayRound) {
    // The gap relative to the vehicle in steering degrees; outside the tube steering is mirrored.
    struct Case {
        float gap;
        bool inside;
    };
    for (const Case& k : {Case{60, true}, Case{-90, true}, Case{140, true}, Case{-140, true}, Case{60, false},
                          Case{-120, false}}) {
        SCOPED_TRACE(testing::Message() << "gap " << k.gap << (k.inside ? " inside" : " outside"));
        World scene;
        track = GameObject::Create("Track");
        chooser.Forget();
        Ring(150, {kStart + (k.inside ? k.gap : -k.gap)});
        const PathChoice c = chooser.Choose(Drive(kStart, k.inside), Look(), 0, kNone);
        EXPECT_GT(c.offsetDegrees * k.gap, 0) << c.offsetDegrees;
        EXPECT_LE(std::abs(c.offsetDegrees), std::abs(k.gap));
        EXPECT_GE(c.clearDistance, 150) << "the way through the gap lasts";
    }
}

TEST_F(PathChooserTest, TakesTheFartherGapWhenTheTurnToTheNearerOneCrossesAnObstacleInTime) {
    Ring(100, {kStart + 40, kStart - 80});
    EXPECT_GT(chooser.Choose(Drive(kStart), Look(), 0, kNone).offsetDegrees, 0);

    // A fence on the way to the nearer gap, with no room between its posts to cross it.
    for (float z = 10; z < 100; z += 8)
        for (const float a : {15.0f, 20.0f, 25.0f}) Block(kStart + a, z);
    chooser.Forget();
    const PathChoice c = chooser.Choose(Drive(kStart), Look(), 0, kNone);
    EXPECT_LT(c.offsetDegrees, 0);
    EXPECT_GE(c.clearDistance, 150);
}

TEST_F(PathChooserTest, OfTwoEqualGapsTurnsTowardsItsPreviousChoice) {
    Ring(120, {kStart + 90, kStart - 90});
    for (const float previous : {kStart + 30, kStart - 30}) {
        chooser.Forget();
        const PathChoice c = chooser.Choose(Drive(kStart), Look(), 0, previous);
        EXPECT_GT(c.offsetDegrees * (previous - kStart), 0) << "previous " << previous;
    }
}

TEST_F(PathChooserTest, SqueezesThroughAGapTooNarrowToKeepClearOfItsEdgesRatherThanHitTheRing) {
    // Two boxes missing: about two units of free arc, which only the path at its centre passes and
    // whose neighbours both touch the boxes on either side.
    const float gap = kStart + 60;
    Ring(120, {gap, gap + 10}, 10);
    const PathChoice c = chooser.Choose(Drive(kStart), Look(), 0, kNone);
    EXPECT_GT(c.offsetDegrees, 0) << "turns towards the gap";
    EXPECT_GE(c.clearDistance, 130) << "the way through the gap lasts beyond the ring";
}

// Drives through rings as the scroller would bring them, turning at the vehicle's rate, and checks
// each fixed step with the vehicle's own cast that it never touches an obstacle.
class PathChooserDriveTest : public PathChooserTest {
protected:
    // Answers how far the vehicle got without a touch.
    float DriveThrough(float distance) {
        float angle = kStart, previous = kNone;
        const float dt = 0.02f;
        const PathChooser::Settings look = Look();
        chooser.Forget();
        for (float travelled = 0; travelled < distance; travelled += kSpeed * dt) {
            const DriveState drive = Drive(angle);
            const PathChoice c = chooser.Choose(drive, look, kSpeed * dt, previous);
            previous = PathChooser::WorldAngle(drive, c.offsetDegrees);
            angle += c.steer * kSteerRate * dt;
            track->transform()->SetPosition({0, 0, -travelled});
            RaycastHit hit;
            if (Physics::SphereCast(OnCircle(angle, kRadius, -0.5f), 0.5f, Vector3::forward(), hit,
                                    1.25f * kSpeed * dt + 1, look.obstacleMask))
                return travelled;
        }
        return distance;
    }
};

TEST_F(PathChooserDriveTest, ThreadsSuccessiveGaps) {
    for (const float firstGap : {-100.0f, 180.0f}) {
        SCOPED_TRACE(testing::Message() << "first gap " << firstGap);
        World scene;
        track = GameObject::Create("Track");
        Ring(200, {kStart + firstGap});
        Ring(360, {kStart + firstGap - 150});
        Ring(480, {kStart + firstGap - 60});
        EXPECT_EQ(DriveThrough(500), 500);
    }
}

TEST_F(PathChooserDriveTest, SeesAGapBehindANearerRingAndLinesUpForIt) {
    // Through the wide first gap on its far side, there is just time to turn to the second one.
    Ring(60, {kStart}, 100);
    Ring(180, {kStart + 150});
    EXPECT_EQ(DriveThrough(200), 200);
}
