/*
 * Checks the trigger that moves the run to the inside or outside of the tunnel. It acts in its
 * creation step: the vehicle is put at plus or minus the given radius in y, and the vehicle and
 * the camera's look-ahead both learn the new side. Either of the two may be absent.
 */
#include "world/SwitchInsideOutside.h"

#include "TrackTestScene.h"

using namespace TrackTests;

namespace {

class SwitchInsideOutsideTest : public TrackTest {
protected:
    SwitchInsideOutside* MakeSwitch(bool inside, float radius = 8, Engine::Transform* parent = nullptr) {
        return Create<SwitchInsideOutside>(
            "Switch",
            [&](SwitchInsideOutside& s) {
                s.insideTunnel = inside;
                s.playerRadius = radius;
            },
            parent);
    }
};

}  // namespace

TEST_F(SwitchInsideOutsideTest, MovesTheVehicleAndTheCameraToEitherSide) {
    Build();
    struct Case {
        bool inside;
        float radius;
        float vehicleY;
    };
    // Outside gives y = radius and inside gives y = -radius, so radius 6.5 outside is 6.5 and
    // radius 3 inside is -3. The sides alternate, making each case a real change from the one
    // before.
    const Case cases[] = {{false, 8, 8}, {true, 8, -8}, {false, 6.5f, 6.5f}, {true, 3, -3}};
    for (const Case& c : cases) {
        MakeSwitch(c.inside, c.radius);
        EXPECT_EQ(player->transform()->localPosition(), Engine::Vector3(0, c.vehicleY, 0));
        EXPECT_EQ(player->InsideTunnel(), c.inside);
        EXPECT_EQ(lookAhead->InsideTunnel(), c.inside);
    }
}

TEST_F(SwitchInsideOutsideTest, ActsWhenItsBlockIsCreatedNotWhenReached) {
    Build();
    Engine::GameObject* templates = Engine::GameObject::Create("Templates");
    templates->SetActive(false);
    Engine::GameObject* blockTemplate = Engine::GameObject::Create("OutsideFirst", templates->transform());
    MakeSwitch(false, 8, blockTemplate->transform());
    ASSERT_TRUE(player->InsideTunnel()) << "a template under an inactive holder is not created";

    // The copy has no inactive holder above it, so its switch is created, and acts, during this
    // call, before the block is moved to z 480. Distance to the vehicle plays no part.
    Engine::GameObject* block = Engine::Instantiate(blockTemplate);
    block->transform()->SetPosition({0, 0, 480});  // at the far end of the tunnel
    EXPECT_FALSE(player->InsideTunnel());
    EXPECT_EQ(player->transform()->localPosition(), Engine::Vector3(0, 8, 0));
    Frames(10);
    EXPECT_FALSE(player->InsideTunnel());
}

TEST_F(SwitchInsideOutsideTest, WithoutAVehicleOnlyTheCameraFlagChanges) {
    Build({.player = false});
    MakeSwitch(false);
    EXPECT_FALSE(lookAhead->InsideTunnel());
}

// The side flag and the new position of the vehicle don't depend on the camera's part being there.
TEST_F(SwitchInsideOutsideTest, WithoutALookAheadOnlyTheVehicleMoves) {
    Build({.lookAhead = false});
    MakeSwitch(false);
    EXPECT_FALSE(player->InsideTunnel());
    EXPECT_EQ(player->transform()->localPosition(), Engine::Vector3(0, 8, 0));
}
