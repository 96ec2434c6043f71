/*
 * Checks where the look-ahead camera points and which way is up, by running single frames of the
 * track scene and comparing the camera's axes. The expected aim is worked out from the scroller
 * after the frame, so it uses the bend as that frame left it.
 */
#include "world/CameraLookAhead.h"

#include "TrackTestScene.h"

#include <cmath>

using namespace TrackTests;
using Engine::Vector3;

namespace {

class CameraLookAheadTest : public TrackTest {
protected:
    Engine::Transform* Camera() const { return lookAhead->transform(); }
    // The point lookatDist ahead along z, shifted by the bend there and less the camera's own
    // offset. It reads the scroller, so a scene built without one can't use it.
    Vector3 ExpectedTarget() const {
        const Vector3 a = Camera()->position() + Vector3{0, 0, lookAhead->lookatDist};
        return a + scroller->CalcOffset(a.z) - scroller->CameraOffset();
    }
};

}  // namespace

TEST_F(CameraLookAheadTest, AimsAtTheBendAhead) {
    Build();
    scroller->zOffset = 250;
    scroller->bendAmp = 40;
    lookAhead->lookatDist = 100;
    Frames(1);
    const Vector3 towards = (ExpectedTarget() - Camera()->position()).normalized();
    EXPECT_NEAR(Vector3::Distance(Camera()->forward(), towards), 0, 1e-5f);
    EXPECT_GT(Vector3::Distance(Camera()->forward(), Vector3::forward()), 0.01f) << "the bend here is not straight";
}

TEST_F(CameraLookAheadTest, UpPointsTowardsTheAxisInsideAndAwayOutside) {
    Build();
    // The camera sits below the axis, at (0, -6, -2): towards the axis is mostly up.
    const Vector3 n = Camera()->position().normalized();
    for (bool inside : {true, false, true}) {
        lookAhead->InsideTunnel(inside);
        Frames(1);
        // Only the sign is tested: up must stay at right angles to the view, so it can't match the
        // hint exactly.
        const float alongHint = Vector3::Dot(Camera()->up(), inside ? -n : n);
        EXPECT_GT(alongHint, 0.0f) << inside;
        EXPECT_NEAR(Vector3::Dot(Camera()->up(), Camera()->forward()), 0, 1e-5f);
    }
}

TEST_F(CameraLookAheadTest, AtTheOriginItStillLooksAhead) {
    Build();
    // A zero position gives no direction towards the axis, and normalizing such a vector
    // carelessly would yield NaN.
    Camera()->SetPosition(Vector3::zero());
    Frames(1);
    const Vector3 f = Camera()->forward();
    EXPECT_FALSE(std::isnan(f.x) || std::isnan(f.y) || std::isnan(f.z));
    const Vector3 towards = (ExpectedTarget() - Camera()->position()).normalized();
    EXPECT_NEAR(Vector3::Distance(f, towards), 0, 1e-5f);
}

TEST_F(CameraLookAheadTest, WithoutAScrollerItLooksStraightAlongTheTunnel) {
    Build({.scroller = false});
    Frames(1);
    EXPECT_NEAR(Vector3::Distance(Camera()->forward(), Vector3::forward()), 0, 1e-5f);
}
