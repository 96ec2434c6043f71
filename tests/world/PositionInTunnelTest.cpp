/*
 * Checks that an object hung on a moving block follows the curve of the tunnel. Its place is its
 * starting local offset plus the bend at its world z, less the bend at the camera. The fixture
 * scrolls the level to a curved stretch and puts the block at z 60; tests then move the block or
 * let frames pass and compare the world position with the same sum.
 */
#include "world/PositionInTunnel.h"

#include "TrackTestScene.h"

using namespace TrackTests;
using Engine::Vector3;

namespace {

class PositionInTunnelTest : public TrackTest {
protected:
    // The base scene comes first and Build after it, since the scroller used on the next line has
    // to exist by then.
    void SetUp() override {
        TrackTest::SetUp();
        Build();
        scroller->zOffset = 137;  // somewhere along the bend
        block = Engine::GameObject::Create("Block");
        block->transform()->SetPosition({0, 0, 60});
    }
    // The flag is set while the object is inactive because creation reads it: it decides whether
    // the local z is stored in startOffset.
    PositionInTunnel* MakeFollower(Vector3 local, bool freezeZ) {
        Engine::GameObject* go = Engine::GameObject::Create("Follower", block->transform());
        go->transform()->SetLocalPosition(local);
        go->SetActive(false);
        go->AddComponent<PositionInTunnel>()->freezLocalZ = freezeZ;
        go->SetActive(true);
        return go->GetComponent<PositionInTunnel>();
    }
    // Where a follower at world z with this start offset belongs after the scroller's frame.
    Vector3 OnTheBend(Vector3 offset, float z) const {
        // Subtracting the camera's offset makes the bend relative to the viewer, so a follower
        // level with the camera would sit at its plain offset.
        const Vector3 bend = scroller->CalcOffset(z) - scroller->CameraOffset();
        return {offset.x + bend.x, offset.y + bend.y, z};
    }

    Engine::GameObject* block = nullptr;
};

}  // namespace

// Local z is stored as 5 when frozen and as 0 otherwise. The cached bend belongs to z 0, not to
// the follower's real z of 65, so the first frame finds a different z and computes it anew.
TEST_F(PositionInTunnelTest, CreationKeepsTheLocalXYAndTheBendAtTheLastZ) {
    PositionInTunnel* follower = MakeFollower({3, -2, 5}, false);
    EXPECT_EQ(follower->startOffset, Vector3(3, -2, 0));
    EXPECT_EQ(follower->lastZPosition, 0.0f);
    EXPECT_EQ(follower->cachedCalculations, scroller->CalcOffset(0));
    EXPECT_EQ(MakeFollower({3, -2, 5}, true)->startOffset, Vector3(3, -2, 5));
}

// The world z is the block's plus the local one: 60 + 5 = 65 at first, then 20 + 5 = 25 once the
// block has moved.
TEST_F(PositionInTunnelTest, FollowsTheBendRelativeToTheCamera) {
    PositionInTunnel* follower = MakeFollower({3, -2, 5}, false);
    Frames(1);
    const Vector3 expected = OnTheBend({3, -2, 0}, 65);
    const Vector3 at = follower->transform()->position();
    EXPECT_FLOAT_EQ(at.x, expected.x);
    EXPECT_FLOAT_EQ(at.y, expected.y);
    EXPECT_FLOAT_EQ(at.z, 65);
    EXPECT_EQ(follower->lastZPosition, 65.0f);
    ASSERT_GT(Vector3::Distance(at, {3, -2, 65}), 0.1f) << "the bend here is not flat";

    // The world scrolls: the block moves towards the player and the follower goes with the bend.
    block->transform()->SetPosition({0, 0, 20});
    Frames(1);
    const Vector3 later = OnTheBend({3, -2, 0}, 25);
    EXPECT_FLOAT_EQ(follower->transform()->position().x, later.x);
    EXPECT_FLOAT_EQ(follower->transform()->position().y, later.y);
}

// The bend is recomputed when the follower's z changes, not when the level scrolls. The camera's
// offset is still read live, so the follower can shift on screen while its cached bend stays the
// same.
TEST_F(PositionInTunnelTest, AFollowerThatKeepsItsZKeepsItsOffset) {
    PositionInTunnel* follower = MakeFollower({3, -2, 5}, false);
    Frames(1);
    const Vector3 cached = follower->cachedCalculations;
    Frames(30);  // the menus scroll the bend on while the block stands still
    EXPECT_EQ(follower->cachedCalculations, cached);
    const Vector3 at = follower->transform()->position();
    EXPECT_FLOAT_EQ(at.x, 3 + cached.x - scroller->CameraOffset().x);
    EXPECT_FLOAT_EQ(at.y, -2 + cached.y - scroller->CameraOffset().y);
}

// With the parent tilted 30 degrees about x, world y is a mix of the child's local y and z.
// Writing a world position therefore disturbs local z, and the frozen follower has to put its 5
// back.
TEST_F(PositionInTunnelTest, FrozenLocalZSurvivesATiltedParent) {
    block->transform()->SetLocalEulerAngles({30, 0, 0});
    PositionInTunnel* frozen = MakeFollower({3, -2, 5}, true);
    PositionInTunnel* loose = MakeFollower({3, -2, 5}, false);
    Frames(3);
    EXPECT_NEAR(frozen->transform()->localPosition().z, 5, 1e-4f);
    EXPECT_GT(std::fabs(loose->transform()->localPosition().z - 5), 0.1f)
        << "placing the world x and y of a tilted child moves its local z";
}

// Uses a bare world instead of the fixture, so there is no scroller to ask for a bend and the
// position has to be left as it was.
TEST(PositionInTunnelAlone, WithoutAScrollerItStaysPut) {
    Engine::World world;
    Engine::GameObject* go = Engine::GameObject::Create("Follower");
    go->transform()->SetPosition({1, 2, 30});
    go->AddComponent<PositionInTunnel>();
    world.Step(kFrame);
    EXPECT_EQ(go->transform()->position(), Vector3(1, 2, 30));
}
