/*
 * Checks the two modes of the rotator: a steady spin about the object's own z axis, and a swing
 * whose angle is a sine of game time when rotateRightLeftAngle is set. The tests step the world at
 * 60 frames per second and measure the local rotation, and a last test stops game time to see both
 * modes hold still.
 */
#include "world/Rotator.h"

#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/math/Mathf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace Engine;
using Quillfen::Rotator;

namespace {

constexpr float kFrame = 1.0f / 60;

class RotatorTest : public ::testing::Test {
protected:
    Rotator* Make() {
        object = GameObject::Create("Bar");
        return object->AddComponent<Rotator>();
    }
    // Signed angle of the object's local rotation about z, in degrees.
    float SwingAngle() const {
        // Turns the unit x axis by the rotation and reads its direction in the xy plane. This
        // gives the true angle only for a rotation purely about z, as the swing's is.
        const Vector3 right = object->transform()->localRotation() * Vector3::right();
        return std::atan2(right.y, right.x) * Mathf::Rad2Deg;
    }

    World world;
    GameObject* object = nullptr;
};

}  // namespace

TEST_F(RotatorTest, SpinsAboutItsOwnAxis) {
    Rotator* rotator = Make();
    rotator->speed = 90;
    // Tilted so that its own z is the world's y: a spin about world z would tip that axis over.
    object->transform()->SetLocalEulerAngles({-90, 0, 0});
    const Vector3 ownZ = object->transform()->forward();
    ASSERT_NEAR(ownZ.y, 1, 1e-5f);

    for (int i = 0; i < 60; ++i) world.Step(kFrame);

    EXPECT_NEAR(Vector3::Distance(object->transform()->forward(), ownZ), 0, 1e-4f) << "the spin axis stays put";
    // The spin stands on the right of the product, so it acts in the object's tilted frame. On the
    // left it would turn about the parent's z and tip the axis.
    const Quaternion expected = Quaternion::Euler(-90, 0, 0) * Quaternion::Euler(0, 0, 90);
    EXPECT_NEAR(Quaternion::Angle(object->transform()->localRotation(), expected), 0, 0.05f)
        << "90 degrees per second for one second";
}

// The angle is 15 * sin(2 * time), so a full period lasts pi seconds. That rounds to 188 frames,
// or 3.133 s, just short of the period: the last angle is about -0.25 degrees, inside the
// tolerance of 0.3.
TEST_F(RotatorTest, SwingGoesFromMinusToPlusAmplitudeAndBackInPiSeconds) {
    Rotator* rotator = Make();
    rotator->rotateRightLeftAngle = 15;
    rotator->speed = 2;

    float lowest = 0, highest = 0;
    const int frames = static_cast<int>(std::round(Mathf::PI / kFrame));
    for (int i = 0; i < frames; ++i) {
        world.Step(kFrame);
        const float angle = SwingAngle();
        EXPECT_LE(std::fabs(angle), 15.0f + 1e-3f);
        lowest = std::min(lowest, angle);
        highest = std::max(highest, angle);
    }
    EXPECT_NEAR(highest, 15, 0.01f);
    EXPECT_NEAR(lowest, -15, 0.01f);
    const float expected = 15 * std::sin(static_cast<float>(Time::time()) * 2);
    EXPECT_NEAR(SwingAngle(), expected, 1e-3f);
    EXPECT_NEAR(SwingAngle(), 0, 0.3f) << "one full period after the start";
}

TEST_F(RotatorTest, APauseFreezesBothModes) {
    Make();
    // Kept here because the next Make overwrites object, after which SwingAngle measures the
    // swinging one.
    GameObject* spinner = object;
    Rotator* swing = Make();
    swing->rotateRightLeftAngle = 30;
    swing->speed = 1;
    for (int i = 0; i < 20; ++i) world.Step(kFrame);
    const Quaternion spinHeld = spinner->transform()->localRotation();
    const float swingHeld = SwingAngle();
    // A swing held at zero could not be told from one that had been reset.
    ASSERT_NE(swingHeld, 0.0f);

    // With a time scale of 0 the world still steps, but game time and the frame delta stand still,
    // so neither mode has anything to advance by.
    Time::SetTimeScale(0);
    for (int i = 0; i < 20; ++i) world.Step(kFrame);
    EXPECT_EQ(spinner->transform()->localRotation(), spinHeld);
    EXPECT_NEAR(SwingAngle(), swingHeld, 1e-5f);
}
