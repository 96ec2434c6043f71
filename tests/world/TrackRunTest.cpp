#include "TunnelTestScene.h"
#include "world/CameraLookAhead.h"
#include "world/Level.h"
#include "world/LevelEnd.h"
#include "world/SectionBreak.h"
#include "world/SwitchInsideOutside.h"

// The track objects in generated tunnel: breaks holding generation, switches acting as their block
// is created, the level's end.
namespace TunnelTests {
namespace {

class TrackRunTest : public TunnelTest {
protected:
    Engine::GameObject* Template(const char* name) const {
        Engine::Transform* t = scene.templates->transform()->Find(name);
        EXPECT_NE(t, nullptr) << name;
        return t->gameObject();
    }
    // The played sections' stand-in breaks become real ones.
    void UseRealBreak(const char* lastBlock, float factor) {
        Engine::GameObject* collectable = Template(lastBlock)->transform()->Find("Collectable")->gameObject();
        Engine::Destroy(collectable->GetComponent<TestBreak>());
        // The templates holder is inactive, so the factor is set before any copy becomes active
        // and creates its break.
        collectable->AddComponent<SectionBreak>()->increaseFactor = factor;
    }
    void AddSwitch(const char* firstBlock, bool inside) {
        Engine::GameObject* go = Engine::GameObject::Create("Switch", Template(firstBlock)->transform());
        go->AddComponent<SwitchInsideOutside>()->insideTunnel = inside;
    }
    // The edits run in BuildScene's callback, once the templates and camera exist but before the
    // first frame.
    void BuildTrack() {
        BuildScene([this] {
            UseRealBreak("Inside1Last", 1.1f);
            UseRealBreak("SectionOut1Last", 1.1f);
            AddSwitch("Inside1First", true);
            AddSwitch("SectionOut1First", false);
            AddCollectable<LevelEnd>(Template("AfterPlanBlock")->GetComponent<LevelBlock>(), 25);
            lookAhead = Engine::GameObject::Find("Main Camera")->AddComponent<CameraLookAhead>();
        });
    }

    CameraLookAhead* lookAhead = nullptr;
};

}  // namespace

TEST_F(TrackRunTest, ALevelRunPassesBreaksSwitchesSidesAtTheBreakAndEndsAtTheLevelEnd) {
    BuildTrack();
    StartRun(false);
    ASSERT_EQ(GameManager::CurrentState(), GameState::Playing);
    LevelManager& lm = *scene.scroller;

    int frames = 0;
    int heldFrames = 0;
    // The cap of 3600 frames, 60 seconds at 1/60, ends a run that never reaches the break.
    while (lm.finishedSections == 0 && frames < 3600) {
        // Checked before the step, so the frame that finishes the section and changes sides is not
        // tested here.
        EXPECT_TRUE(scene.player->InsideTunnel()) << "frame " << frames;
        if (!lm.EnableGeneration()) ++heldFrames;
        world.Step(kFrame);
        ++frames;
    }
    ASSERT_EQ(lm.finishedSections, 1);
    EXPECT_GT(heldFrames, 30) << "the first break held generation until the vehicle met it";
    // The outside section's first block is generated in the frame of the break, and its switch acts.
    EXPECT_FALSE(scene.player->InsideTunnel());
    EXPECT_FALSE(lookAhead->InsideTunnel());
    // The vehicle was built at y -8, below the axis; outside it rides at +8.
    EXPECT_EQ(scene.player->transform()->localPosition(), Engine::Vector3(0, kPlayerRadius, 0));
    EXPECT_FLOAT_EQ(scene.player->SpeedMultiplier(), 1.1f);

    // The frame count carries on from the first loop, so 7200 bounds both. A crash may also end
    // this loop, hence the check for Win.
    while (GameManager::CurrentState() == GameState::Playing && frames < 7200) {
        world.Step(kFrame);
        ++frames;
    }
    EXPECT_EQ(GameManager::CurrentState(), GameState::Win) << "the level end was met";
    EXPECT_EQ(lm.finishedSections, 2);
    EXPECT_EQ(Level::CurrentLevel(), 2);
    EXPECT_FALSE(scene.player->crashed);
}

TEST_F(TrackRunTest, BehindTheMenusBreaksDoNotHoldTheIdleTunnel) {
    BuildScene([this] { AddCollectable<SectionBreak>(Template("IdleBlock")->GetComponent<LevelBlock>(), 25); });
    LevelManager& lm = *scene.scroller;
    ASSERT_EQ(GameManager::CurrentState(), GameState::InMenus);
    for (int i = 0; i < 600; ++i) {
        world.Step(kFrame);
        // Checked every frame, because a hold could be released again before the loop ends.
        ASSERT_TRUE(lm.EnableGeneration()) << "frame " << i;
    }
    // The length is 200, four idle blocks of 50.
    EXPECT_GE(lm.currentZ, lm.tunnelLength) << "the idle tunnel is still generated to its full length";
}

}  // namespace TunnelTests
