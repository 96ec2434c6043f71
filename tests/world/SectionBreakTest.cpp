/*
 * Checks the collectable that separates two sections of a run. Created while the game is playing,
 * it holds back track generation; collected, it releases generation, counts the section, resets
 * section progress, scales the vehicle's speed factor and may show a message. Most tests call
 * OnCollected directly, while the last lets the vehicle's own cast find the collider.
 */
#include "world/SectionBreak.h"

#include "TrackTestScene.h"
#include "platform/physics/BoxCollider.h"

using namespace TrackTests;

namespace {

class SectionBreakTest : public TrackTest {
protected:
    SectionBreak* MakeBreak(float factor, Engine::Transform* parent = nullptr) {
        return Create<SectionBreak>("Break", [&](SectionBreak& b) { b.increaseFactor = factor; }, parent);
    }
};

}  // namespace

// Holding and counting are separate steps: creation blocks generation, but finishedSections stays
// at 0 until the break is collected.
TEST_F(SectionBreakTest, CreatedDuringARunItHoldsGeneration) {
    Build();
    SetState(GameState::Playing);
    ASSERT_TRUE(scroller->EnableGeneration());
    MakeBreak(1);
    EXPECT_FALSE(scroller->EnableGeneration());
    EXPECT_EQ(scroller->finishedSections, 0) << "holding counts nothing";
}

TEST_F(SectionBreakTest, CreatedOutsideARunItDoesNotHoldGeneration) {
    Build();
    // The breaks pile up in one scene, so a hold placed in an earlier state would also show in the
    // later checks.
    for (GameState state : {GameState::InMenus, GameState::Paused, GameState::Dead, GameState::Win}) {
        SetState(state);
        MakeBreak(1);
        EXPECT_TRUE(scroller->EnableGeneration()) << static_cast<int>(state);
    }
}

TEST_F(SectionBreakTest, PassingResumesGenerationAndCountsTheSection) {
    Build();
    SetState(GameState::Playing);
    SectionBreak* sectionBreak = MakeBreak(1);
    // Any value other than zero will do; it makes the reset visible.
    scroller->sectionProgress = 123;
    sectionBreak->OnCollected();
    EXPECT_TRUE(scroller->EnableGeneration());
    EXPECT_EQ(scroller->finishedSections, 1);
    EXPECT_EQ(scroller->sectionProgress, 0);
}

TEST_F(SectionBreakTest, BreaksRaiseTheSpeedFactorUpToTwo) {
    Build();
    SetState(GameState::Playing);
    player->SpeedMultiplier(1.5f);
    // Each factor multiplies the current one: 1.5 * 1.1 = 1.65, then 1.815, then 1.9965. The next
    // product, about 2.196, is cut to 2, and the fifth break leaves it there.
    const float expected[] = {1.65f, 1.815f, 1.9965f, 2.0f, 2.0f};
    for (float e : expected) {
        MakeBreak(1.1f)->OnCollected();
        EXPECT_NEAR(player->SpeedMultiplier(), e, 1e-5f);
    }
    // The cap does not stop a later slowdown: 2 * 0.5 = 1.
    MakeBreak(0.5f)->OnCollected();
    EXPECT_EQ(player->SpeedMultiplier(), 1.0f) << "a factor below 1 slows the run";
}

TEST_F(SectionBreakTest, PassingShowsItsMessageIfItHasOne) {
    Build();
    SetState(GameState::Playing);
    MakeBreak(1)->OnCollected();
    EXPECT_FALSE(infoPopup->isShowing()) << "an empty key shows nothing";

    SectionBreak* sectionBreak = MakeBreak(1);
    sectionBreak->message_key = "section_speed_up";
    sectionBreak->OnCollected();
    EXPECT_TRUE(infoPopup->isShowing());
    EXPECT_EQ(message->text, "Speed up!") << "the key's text in the loaded language";
}

// Collection can be reported twice before the component is gone, so the second call has to do
// nothing. Otherwise the factor would rise from 1.5 to the cap of 2 and two sections would be
// counted.
TEST_F(SectionBreakTest, ActsOnceAndLeavesItsObjectInert) {
    Build();
    SetState(GameState::Playing);
    player->SpeedMultiplier(1);
    SectionBreak* sectionBreak = MakeBreak(1.5f);
    // Fetched before collecting, because the component is removed within the next frame and can't
    // be asked for its object afterwards.
    Engine::GameObject* object = sectionBreak->gameObject();
    sectionBreak->OnCollected();
    sectionBreak->OnCollected();  // a second fixed step of the same frame
    EXPECT_EQ(player->SpeedMultiplier(), 1.5f);
    EXPECT_EQ(scroller->finishedSections, 1);
    Frames(1);
    EXPECT_EQ(object->GetComponent<SectionBreak>(), nullptr);
    EXPECT_EQ(object->GetComponent<Interactable>(), nullptr);
    EXPECT_TRUE(object->activeSelf()) << "the object stays";
}

TEST_F(SectionBreakTest, WithoutAScrollerOrVehicleNothingBreaks) {
    Build({.scroller = false, .player = false});
    SetState(GameState::Playing);
    SectionBreak* sectionBreak = MakeBreak(1.1f);
    sectionBreak->message_key = "section_faster";
    // Compared with the count so far, so errors logged while building the scene don't matter.
    const int errors = log.Count(Engine::LogLevel::Error);
    sectionBreak->OnCollected();
    Frames(1);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), errors);
}

TEST_F(SectionBreakTest, TheVehiclesCastCollectsIt) {
    Build();
    SetState(GameState::Playing);
    player->SpeedMultiplier(1);
    SectionBreak* sectionBreak = MakeBreak(1.2f);
    sectionBreak->transform()->SetPosition({0, 0, 1.5f});
    // The collider may sit below the collectable, as in a block template.
    Engine::GameObject* gate = Engine::GameObject::Create("Gate", sectionBreak->transform());
    // The layer goes on the object with the collider, not on the break above it. The collectable
    // then has to be found by looking up from the collider that was hit.
    gate->layer = GameLayers::INTERACTABLE;
    // Puts the gate at world (0, -8, 1.5), a little ahead of the vehicle, which rides at y -8
    // inside the tunnel.
    gate->transform()->SetLocalPosition({0, -8, 0});
    gate->AddComponent<Engine::BoxCollider>(Engine::Vector3{4, 4, 0.5f});
    Engine::GameObject* holder = sectionBreak->gameObject();
    ASSERT_FALSE(scroller->EnableGeneration());

    Frames(3);
    EXPECT_FLOAT_EQ(player->SpeedMultiplier(), 1.2f);
    EXPECT_TRUE(scroller->EnableGeneration());
    EXPECT_FALSE(player->crashed) << "a collectable is not an obstacle";
    EXPECT_EQ(holder->GetComponent<SectionBreak>(), nullptr);
}
