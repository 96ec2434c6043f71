/*
 * Drives a whole tunnel scene frame by frame to check the player's speed, steering, input choice,
 * crashes and pickups. A test first builds the scene, passing a callback when templates or fields
 * must change beforehand, then starts a run and steps the world. Input set before a step is read
 * during it, while the fixed step of that frame has already run, so steering shows one frame
 * later. Results are read from the player, the scroller, the camera's recorded shakes, the game
 * state and the preferences.
 */
#include "player/PlayerControl.h"

#include "../world/TunnelTestScene.h"
#include "platform/input/InputState.h"
#include "platform/io/Screen.h"
#include "platform/random/Perlin.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"

#include <cmath>
#include <set>

namespace TunnelTests {
namespace {

constexpr float kStep = 0.02f;  // one fixed step per frame

class PlayerControlTest : public TunnelTest {
protected:
    PlayerControl& player() { return *scene.player; }
    Engine::InputState& input() { return world.Get<Engine::InputState>(); }
    // The speed without its noise: acceleration 0.5 gives 30 and acceleration 1 gives 60 in an
    // ordinary run.
    float Nominal() const { return scene.player->acceleration * scene.player->speedMultiplier * scene.player->baseSpeed; }

    // Every section straight, with an obstacle 25 units into the start section's block.
    void BuildWithObstacle() {
        BuildScene([&] {
            // With no random turn, the obstacle stays in the path of a player who doesn't steer,
            // so the runs below meet it without input.
            for (LevelSection* s : scene.sections) s->randomiseRotation = false;
            AddObstacle(scene.sections[1]->blocks[0].get(), 25);
        });
    }
    // Steering turns the player's parent, the pivot, and not the player itself, so the angle is
    // read there.
    float Turn() const { return scene.player->transform()->parent()->localEulerAngles().z; }
};

TEST_F(PlayerControlTest, SpeedBuildsUpFromHalfToFullInTwoAndAHalfSeconds) {
    BuildScene();
    StartRun(true);
    EXPECT_EQ(player().acceleration, 0.5f);
    EXPECT_NEAR(player().Speed(), 30, 1.5f);
    std::set<float> wobble;
    // Acceleration grows by 0.004 a step, so 124 steps bring it from 0.5 to 0.996, just short of
    // full. The two further steps pass 1 and show that it is held there. Stopping on either side
    // of step 125 keeps rounding out of the result.
    for (int i = 0; i < 124; ++i) {
        world.Step(kStep);
        const float n = Engine::Perlin::Noise(static_cast<float>(Engine::Time::time()), 0);
        // Noise around 0 to 1 is spread to -1.5 to 1.5 units of speed: a sample of 0.75 adds 0.75.
        // This is also why the checks on the plain speed allow 1.5.
        EXPECT_NEAR(player().Speed() - Nominal(), (2 * n - 1) * 1.5f, 1e-4);
        wobble.insert(player().Speed() - Nominal());
    }
    EXPECT_LT(player().acceleration, 1);
    Frames(2, kStep);
    EXPECT_EQ(player().acceleration, 1);
    EXPECT_NEAR(player().Speed(), 60, 1.5f);
    EXPECT_GT(wobble.size(), 50u);  // the noise moves with game time
    EXPECT_FLOAT_EQ(player().SteerSpeed(), 80);
}

TEST_F(PlayerControlTest, NothingBuildsUpInTheMenusOrAfterAWin) {
    BuildScene();
    Frames(50, kStep);
    EXPECT_EQ(player().acceleration, 0.5f);
    StartRun(true);
    scene.manager->state = GameState::Win;
    // One second of play would have raised acceleration from 0.5 to 0.7, so an unchanged 0.5 shows
    // that the state holds it back.
    Frames(50, kStep);
    EXPECT_EQ(player().acceleration, 0.5f);
}

TEST_F(PlayerControlTest, SteeringInputByPlatformAndMode) {
    BuildScene();
    struct Case {
        const char* name;
        bool mobile;
        MobileInputMode mode;
        std::vector<float> touchesX;
        float axis, tiltX, expected;
    };
    const float half = Engine::Screen::width() / 2.0f;
    // On desktop the axis decides, whatever the mode, touches or tilt. On mobile the axis is
    // ignored: tilt counts eight times over, so 0.25 steers by 2, and a touch steers fully left or
    // right of the screen's middle, with the middle itself counting as right.
    const Case cases[] = {
        {"desktop axis", false, MobileInputMode::Touch, {}, -0.6f, 0, -0.6f},
        {"desktop axis in tilt mode", false, MobileInputMode::Accelerometer, {100}, 0.4f, 0.25f, 0.4f},
        {"tilt", true, MobileInputMode::Accelerometer, {}, 1, 0.25f, 2},
        {"tilt left", true, MobileInputMode::Accelerometer, {}, 0, -0.1f, -0.8f},
        {"no touch", true, MobileInputMode::Touch, {}, 1, 0.25f, 0},
        {"left half", true, MobileInputMode::Touch, {half - 1}, 0, 0, -1},
        {"exactly half", true, MobileInputMode::Touch, {half}, 0, 0, 1},
        {"first finger counts", true, MobileInputMode::Touch, {half + 200, 10}, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Application::SetMobilePlatform(c.mobile);
        player().inputMode = c.mode;
        input().SetAxis("Horizontal", c.axis);
        input().SetAcceleration({c.tiltX, 0, -1});
        for (size_t i = 0; i < c.touchesX.size(); ++i) input().BeginTouch(static_cast<int>(i), {c.touchesX[i], 300});
        world.Step(kFrame);
        EXPECT_FLOAT_EQ(player().currentSteer, c.expected);
        for (size_t i = 0; i < c.touchesX.size(); ++i) input().EndTouch(static_cast<int>(i), {c.touchesX[i], 300});
        // The lifted fingers get a frame of their own, so the next case starts without them.
        world.Step(kFrame);
    }
}

TEST_F(PlayerControlTest, SteeringTurnsThePivotOneWayInsideAndTheOtherOutside) {
    BuildScene();
    StartRun(true);
    input().SetAxis("Horizontal", 1);
    world.Step(kStep);  // this frame's fixed step ran before the input was read
    EXPECT_NEAR(Turn(), 0, 1e-4);
    world.Step(kStep);
    // That is 0.508 * 80 * 0.02 = 0.8128 degrees for one fixed step.
    EXPECT_NEAR(Turn(), 0.508f * 80 * kStep, 1e-3);  // acceleration has reached 0.508
    player().InsideTunnel(false);
    const float before = Turn();
    world.Step(kStep);
    // The turn goes from 0.8128 to about -0.0064, which may read as 359.9936. The remainder brings
    // the difference back to the short way round, -0.8192, instead of some 359 degrees.
    EXPECT_NEAR(std::remainder(Turn() - before, 360.0f), -0.512f * 80 * kStep, 1e-3);
    player().Reset();
    EXPECT_NEAR(std::remainder(Turn(), 360.0f), 0, 1e-4);
    EXPECT_TRUE(player().InsideTunnel());
}

TEST_F(PlayerControlTest, TheInputModeComesFromThePreferencesAndTogglesBothWays) {
    // The preference is stored before the scene is built, because the player takes its mode from
    // it while starting; 1 means tilt and 0 means touch.
    Engine::PlayerPrefs::SetInt("PlayerInputMode", 1);
    Engine::Image* image = nullptr;
    // The image and both sprites are set inside the callback, so they are in place when the player
    // first shows its mode.
    BuildScene([&] {
        image = Engine::GameObject::Create("ToggleImage")->AddComponent<Engine::Image>();
        scene.player->switchControlsButonImages.emplace_back(image);
        scene.player->touchSprite = std::make_shared<Engine::Sprite>("touch");
        scene.player->accelerometerSprite = std::make_shared<Engine::Sprite>("tilt");
    });
    EXPECT_EQ(player().inputMode, MobileInputMode::Accelerometer);
    EXPECT_EQ(image->sprite->name(), "tilt");
    player().ToggleControls();
    EXPECT_EQ(player().inputMode, MobileInputMode::Touch);
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("PlayerInputMode"), 0);
    EXPECT_EQ(image->sprite->name(), "touch");
    player().ToggleControls();
    EXPECT_EQ(player().inputMode, MobileInputMode::Accelerometer);
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("PlayerInputMode"), 1);
}

TEST_F(PlayerControlTest, TheLevelMultiplierIsCappedAtTwo) {
    // The level asks for 2.4 and gets 2. A run started with true doesn't use the level's
    // multiplier and stays at 1.
    SetLevels("2.4|1,1");
    BuildScene();
    StartRun(false);
    EXPECT_EQ(player().SpeedMultiplier(), 2);
    StartRun(true);
    EXPECT_EQ(player().SpeedMultiplier(), 1);
}

TEST_F(PlayerControlTest, HittingAnObstacleCrashesAndEndsTheRun) {
    BuildWithObstacle();
    StartRun(true);
    // The limit of 200 frames, four seconds, lets a missed obstacle fail the test instead of
    // hanging it.
    int frames = 0;
    while (!player().crashed && frames++ < 200) world.Step(kStep);
    ASSERT_TRUE(player().crashed);
    EXPECT_EQ(player().Speed(), 0);
    EXPECT_EQ(player().SteerSpeed(), 0);
    EXPECT_EQ(scene.camera->shakes, std::vector<float>{0.5f});
    EXPECT_EQ(GameManager::CurrentState(), GameState::Dead);
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("gameOver"), 1);
    const float distance = scene.scroller->TotalDistance();
    EXPECT_GT(distance, 20);  // the obstacle was 25 in, less the look-ahead
    Frames(50, kStep);
    EXPECT_EQ(scene.scroller->TotalDistance(), distance);  // the world stands with the vehicle
}

TEST_F(PlayerControlTest, AfterARevivePassingTheObstacleOnlyShakes) {
    BuildWithObstacle();
    StartRun(true);
    while (!player().crashed) world.Step(kStep);
    player().Revive();
    // The crash left the state at Dead, and speed builds up only during play, so the test sets the
    // state back itself.
    scene.manager->state = GameState::Playing;
    EXPECT_EQ(player().acceleration, 0.5f);
    Frames(100, kStep);
    EXPECT_FALSE(player().crashed);
    ASSERT_GE(scene.camera->shakes.size(), 2u);
    // The first shake, 0.5, belongs to the crash; those after it come from passing the obstacle
    // while revived and are weaker.
    for (size_t i = 1; i < scene.camera->shakes.size(); ++i) EXPECT_EQ(scene.camera->shakes[i], 0.2f);
    // The bound is 3 - 1.98 = 1.02: a hundred frames take two seconds off the timer, and one step
    // is left as slack.
    EXPECT_LT(player().invincibleTimer, 3 - 99 * kStep);
}

TEST_F(PlayerControlTest, AnInvinciblePlayerIgnoresObstacles) {
    BuildWithObstacle();
    player().isInvincible = true;
    StartRun(true);
    // Three seconds at 30 units a second or more carry the player well past the obstacle at 25.
    Frames(150, kStep);
    EXPECT_FALSE(player().crashed);
    EXPECT_TRUE(scene.camera->shakes.empty());
    EXPECT_EQ(GameManager::CurrentState(), GameState::Playing);
}

TEST_F(PlayerControlTest, ACollectableActsOnceEvenWithTwoStepsInAFrame) {
    Engine::GameObject* pickupTemplate = nullptr;
    BuildScene([&] {
        for (LevelSection* s : scene.sections) s->randomiseRotation = false;
        scene.sections[1]->sectionLength = 1;  // a single start block carries the pickup
        pickupTemplate = AddCollectable<TestPickup>(scene.sections[1]->blocks[0].get(), 25);
    });
    StartRun(true);
    world.Step(2 * kStep);
    ASSERT_FALSE(scene.scroller->activeBlocks.empty());
    // The reference is taken right after the start, while the block with the pickup is still at
    // the front of the list.
    Engine::Ref<LevelBlock> startBlock = scene.scroller->activeBlocks.front();
    for (int i = 0; i < 60 && TestPickup::collected == 0; ++i) world.Step(2 * kStep);  // two fixed steps a frame
    // A few more frames give a second collection the chance to happen before the count is checked.
    Frames(3, 2 * kStep);
    EXPECT_EQ(TestPickup::collected, 1);
    EXPECT_FALSE(player().crashed);
    EXPECT_TRUE(scene.camera->shakes.empty());
    // the collected copy stays as geometry without its collectable; the template keeps its own
    ASSERT_TRUE(startBlock);
    Engine::Transform* pickup = startBlock->transform()->Find("Collectable");
    ASSERT_NE(pickup, nullptr);
    EXPECT_EQ(pickup->gameObject()->GetComponent<TestPickup>(), nullptr);
    EXPECT_NE(pickupTemplate->GetComponent<TestPickup>(), nullptr);
}

}  // namespace
}  // namespace TunnelTests
