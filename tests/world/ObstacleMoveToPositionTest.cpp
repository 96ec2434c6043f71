/*
 * Steps a small world in quarter-second frames and checks the two ways an obstacle can travel
 * between startPos and endPos: gliding at a set speed, or resting, vibrating and flipping over as
 * a slab. The makers build a parent block with the obstacle beneath it, fill in the fields while
 * the obstacle is inactive, then activate it so that its creation step sees the configured values.
 * The tests then advance time through World::Step and read the outcome from the local pose and the
 * component's public fields.
 */
#include "world/ObstacleMoveToPosition.h"

#include "platform/core/World.h"
#include "platform/render/Animator.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Engine;
using Quillfen::Vorlane::ObstacleMoveToPosition;

namespace {

// Exact in binary, so distances and slab times land on frame boundaries.
constexpr float kFrame = 0.25f;

class ObstacleMoveToPositionTest : public ::testing::Test {
protected:
    // Both endpoints are given z 0 while the object sits at local z 7, so a test can tell that
    // creation replaced their z. A second call points block and obstacle at the new pair; the
    // earlier pair stays in the world.
    ObstacleMoveToPosition* MakeMover(float movingSpeed, float backSpeed) {
        block = GameObject::Create("Block");
        obstacle = GameObject::Create("Obstacle", block->transform());
        obstacle->transform()->SetLocalPosition({0, 0, 7});
        obstacle->SetActive(false);  // configured before its creation step, like a template
        auto* mover = obstacle->AddComponent<ObstacleMoveToPosition>();
        mover->movingSpeed = movingSpeed;
        mover->backSpeed = backSpeed;
        mover->startPos = {0, 0, 0};
        mover->endPos = {4, 2, 0};
        obstacle->SetActive(true);
        return mover;
    }
    // The Animator goes on the parent block, not on the slab, and has to be there before the slab
    // is activated, because the slab picks it up in its creation step.
    ObstacleMoveToPosition* MakeSlab(bool withAnimation) {
        block = GameObject::Create("Block");
        if (withAnimation) {
            animator = block->AddComponent<Animator>();
            animator->AddState("Rest");
        }
        obstacle = GameObject::Create("Slab", block->transform());
        obstacle->transform()->SetLocalPosition({0, 0, 3});
        obstacle->SetActive(false);
        auto* slab = obstacle->AddComponent<ObstacleMoveToPosition>();
        slab->isSlabVibrationMoving = true;
        slab->startPos = {0, -1, 0};
        slab->endPos = {0, 1, 0};
        slab->startSlabRot = {0, 0, 10};
        slab->endSlabRot = {0, 0, -10};
        obstacle->SetActive(true);
        return slab;
    }
    Vector3 LocalOf(const ObstacleMoveToPosition* c) const { return c->transform()->localPosition(); }

    World world;
    GameObject* block = nullptr;
    GameObject* obstacle = nullptr;
    Animator* animator = nullptr;
};

}  // namespace

// The z of the object, 7, replaces that of both endpoints, so the path between them has no z part.
// The target begins at startPos, which is why a mover's first frame has no distance to cover.
TEST_F(ObstacleMoveToPositionTest, CreationTakesTheObjectsLocalZ) {
    ObstacleMoveToPosition* mover = MakeMover(2, 0);
    EXPECT_EQ(mover->startPos, Vector3(0, 0, 7));
    EXPECT_EQ(mover->endPos, Vector3(4, 2, 7));
    EXPECT_EQ(mover->targetPos, mover->startPos);
}

TEST_F(ObstacleMoveToPositionTest, MovesBackAndForthKeepingItsZ) {
    struct Case {
        float movingSpeed, backSpeed, outSeconds, backSeconds;
    };
    // The path from start to end is sqrt(20) long.
    const float path = std::sqrt(20.0f);
    // At speed 2 the path of about 4.47 takes 2.24 s, or 8.9 frames of 0.25 s, so arrival is seen
    // on frame 9. At backSpeed 4 the way out takes 1.12 s, or 4.5 frames, so it is seen on frame
    // 5.
    const Case cases[] = {
        {2, 0, path / 2, path / 2},  // backSpeed 0: movingSpeed both ways
        {2, 4, path / 4, path / 2},  // backSpeed drives the move towards endPos
    };
    for (const Case& c : cases) {
        ObstacleMoveToPosition* mover = MakeMover(c.movingSpeed, c.backSpeed);
        const Vector3 start = LocalOf(mover);
        ASSERT_EQ(start, Vector3(0, 0, 7));

        world.Step(kFrame);  // at the start: the first frame only turns towards the end
        EXPECT_EQ(LocalOf(mover), start);
        EXPECT_EQ(mover->targetPos, mover->endPos);

        int frames = 0;
        // The limit of 100 frames turns a mover that does not arrive into a failed count below
        // instead of an endless loop.
        while (!ObstacleMoveToPosition::SamePosition(LocalOf(mover), mover->endPos) && frames < 100) {
            world.Step(kFrame);
            ++frames;
            EXPECT_EQ(LocalOf(mover).z, 7.0f);
        }
        // Rounded up because the last frame covers less than a full step: the mover stops at the
        // end rather than overshooting it.
        EXPECT_EQ(frames, static_cast<int>(std::ceil(c.outSeconds / kFrame))) << c.backSpeed;
        EXPECT_EQ(LocalOf(mover), mover->endPos) << "lands exactly on the end";

        // Arrival and turning take separate frames. This one changes the target without moving, so
        // the count for the way back can start at zero after it.
        world.Step(kFrame);
        EXPECT_EQ(mover->targetPos, mover->startPos);
        frames = 0;
        while (!ObstacleMoveToPosition::SamePosition(LocalOf(mover), mover->startPos) && frames < 100) {
            world.Step(kFrame);
            ++frames;
        }
        EXPECT_EQ(frames, static_cast<int>(std::ceil(c.backSeconds / kFrame))) << c.backSpeed;
        world.Step(kFrame);
        EXPECT_EQ(mover->targetPos, mover->endPos) << "and around again";
    }
}

// Eight frames of 0.25 s make one cycle of 2 s: still through 1.25 s, animator on at 1.5 s and
// 1.75 s, flipped and switched off again at 2 s. Two cycles cover the flip in both directions.
TEST_F(ObstacleMoveToPositionTest, SlabRestsVibratesThenFlipsEveryTwoSeconds) {
    ObstacleMoveToPosition* slab = MakeSlab(true);
    Animator* anim = slab->anim.get();
    ASSERT_EQ(anim, animator);
    EXPECT_FALSE(anim->enabled()) << "switched off at creation";
    EXPECT_EQ(LocalOf(slab), Vector3(0, 1, 3)) << "starts held at its end pose";
    EXPECT_EQ(slab->targetPos, slab->endPos);

    for (int cycle = 0; cycle < 2; ++cycle) {
        // This is endPos in the first cycle and startPos in the second. It is copied because the
        // flip changes targetPos.
        const Vector3 held = slab->targetPos;
        for (int i = 0; i < 5; ++i) world.Step(kFrame);  // 1.25 s: resting
        EXPECT_FALSE(anim->enabled());
        EXPECT_EQ(LocalOf(slab), held);

        world.Step(kFrame);  // 1.5 s: vibrating in place
        EXPECT_TRUE(anim->enabled());
        EXPECT_EQ(LocalOf(slab), held);
        // The endpoints differ in y, so the held position is enough to tell which of the two
        // rotations belongs with it.
        const Vector3 heldRot = held == slab->startPos ? slab->startSlabRot : slab->endSlabRot;
        EXPECT_NEAR(Quaternion::Angle(slab->transform()->localRotation(), Quaternion::Euler(heldRot)), 0, 1e-3f);
        world.Step(kFrame);
        EXPECT_TRUE(anim->enabled());

        world.Step(kFrame);  // 2 s: the flip
        EXPECT_FALSE(anim->enabled());
        // The timer restarts from exactly zero instead of carrying a remainder, which keeps the
        // second cycle on the same frame boundaries as the first.
        EXPECT_EQ(slab->slabElapsedTime, 0.0f);
        EXPECT_NE(slab->targetPos, held);
        EXPECT_EQ(LocalOf(slab), slab->targetPos);
        const Vector3 rot = slab->targetPos == slab->startPos ? slab->startSlabRot : slab->endSlabRot;
        EXPECT_NEAR(Quaternion::Angle(slab->transform()->localRotation(), Quaternion::Euler(rot)), 0, 1e-3f);
    }
    EXPECT_EQ(slab->targetPos, slab->endPos) << "two flips: back where it started";
}

// The animator is optional: with none on the parent, anim stays empty and the timer still runs.
// Eight frames reach the first flip at 2 s, taking the slab from y 1 to y -1.
TEST_F(ObstacleMoveToPositionTest, SlabWithoutAnAnimatedParentStillFlips) {
    ObstacleMoveToPosition* slab = MakeSlab(false);
    EXPECT_FALSE(slab->anim);
    for (int i = 0; i < 8; ++i) world.Step(kFrame);
    EXPECT_EQ(LocalOf(slab), Vector3(0, -1, 3));
}
