/*
 * Checks how a camera shake starts, fades and holds still in a paused game. The camera is the
 * child of a rig, so its local position is the shake offset alone. Tests start a shake by message
 * or by direct call, step the world by hand, then read back shakeAmount and that local position.
 */
#include "world/CameraShake.h"

#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/random/Random.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Engine;
using Quillfen::Vorlane::CameraShake;

namespace {

constexpr float kFrame = 1.0f / 60;

class CameraShakeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fixed seed gives the random offsets the same sequence in each run.
        Random::InitState(7);
        rig = GameObject::Create("CameraRig");
        rig->transform()->SetPosition({0, -3, -10});
        camera = GameObject::Create("Main Camera", rig->transform());
        shake = camera->AddComponent<CameraShake>();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(kFrame);
    }

    World world;
    GameObject* rig = nullptr;
    GameObject* camera = nullptr;
    CameraShake* shake = nullptr;
};

}  // namespace

TEST_F(CameraShakeTest, ShakeMessageDecaysOverASecond) {
    camera->SendMessage("Shake", 0.5f);
    EXPECT_EQ(shake->shakeAmount, 0.5f);

    float amount = 0.5f;
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        const float offset = camera->transform()->localPosition().magnitude();
        // `amount` is the radius from before this frame; the frame shrinks shakeAmount as well, so
        // the new value could be too small a bound.
        EXPECT_LE(offset, amount + 1e-6f) << "frame " << i << ": the offset lies inside the current radius";
        amount = shake->shakeAmount;
    }
    // Each frame takes a thirtieth off the radius: 0.5 * (29/30)^60 is about 0.065, so some 13% is
    // left after a second.
    EXPECT_NEAR(shake->shakeAmount, 0.5f * std::pow(1.0f - 1.0f / 30, 60.0f), 1e-4f);
    EXPECT_NEAR(shake->shakeAmount, 0.065f, 0.001f);
}

TEST_F(CameraShakeTest, OffsetsAreRandomAndDieAwayLeavingTheRigInPlace) {
    shake->Shake(0.5f);
    Frames(1);
    const Vector3 first = camera->transform()->localPosition();
    Frames(1);
    EXPECT_NE(camera->transform()->localPosition(), first);
    EXPECT_GT(first.magnitude(), 0.0f);

    // By then the radius is below 1e-9, far under the tolerance.
    Frames(600);
    EXPECT_LT(camera->transform()->localPosition().magnitude(), 1e-6f);
    EXPECT_EQ(rig->transform()->position(), Vector3(0, -3, -10)) << "only the shaken child moves";
}

TEST_F(CameraShakeTest, ANewShakeReplacesTheRunningOne) {
    shake->Shake(0.5f);
    Frames(5);
    // Five frames leave about 0.42, so the new 0.2 is weaker: keeping the larger value or adding
    // the two would fail here.
    ASSERT_GT(shake->shakeAmount, 0.2f);
    camera->SendMessage("Shake", 0.2f);
    EXPECT_EQ(shake->shakeAmount, 0.2f);
}

TEST_F(CameraShakeTest, APausedGameHoldsTheShake) {
    shake->Shake(0.5f);
    Frames(3);
    const Vector3 held = camera->transform()->localPosition();
    const float amount = shake->shakeAmount;
    Time::SetTimeScale(0);
    Frames(30);
    // Exact equality: a paused frame may neither draw a new offset nor shrink the radius.
    EXPECT_EQ(camera->transform()->localPosition(), held);
    EXPECT_EQ(shake->shakeAmount, amount);
}

TEST_F(CameraShakeTest, CopiesStillReceiveTheMessage) {
    GameObject* copy = Instantiate(camera);
    copy->SendMessage("Shake", 0.3f);
    EXPECT_EQ(copy->GetComponent<CameraShake>()->shakeAmount, 0.3f);
    EXPECT_EQ(shake->shakeAmount, 0.0f);
}
