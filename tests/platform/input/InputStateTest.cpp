/*
 * Feeds keys, mouse, axes, touches and tilt into InputState between frames and checks what a
 * component reads back through the static Input calls. A test changes the state, steps the world
 * once with Frame(), and looks at the copy the probe took during its Update. The copy matters
 * because one-frame flags such as GetKeyDown are already cleared when the step returns. Some
 * checks read Input directly between frames, for values that last. The final test reads Input with
 * no world at all.
 */
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputState.h"
#include "platform/io/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Engine;

namespace {

// What game code sees of the input in its Update.
struct Seen {
    bool key = false, keyDown = false, keyUp = false;
    bool mouse = false, mouseDown = false, mouseUp = false;
    Vector3 mousePosition;
    std::vector<Touch> touches;
};

// Copies the input during its own Update, the only moment at which the one-frame flags can be
// seen, and counts Escape releases over all frames.
class Probe : public Component {
public:
    KeyCode key = KeyCode::R;
    Seen seen;
    int backKeyReleases = 0;

    void Update() override {
        // The whole struct is replaced, which also empties the touches of the last frame before
        // the loop fills them again.
        seen = {Input::GetKey(key), Input::GetKeyDown(key), Input::GetKeyUp(key), Input::GetMouseButton(0),
                Input::GetMouseButtonDown(0), Input::GetMouseButtonUp(0), Input::mousePosition(), {}};
        for (int i = 0; i < Input::touchCount(); ++i) seen.touches.push_back(Input::GetTouch(i));
        if (Input::GetKeyUp(KeyCode::Escape)) ++backKeyReleases;  // as the game manager watches for it
    }
};

// The front end feeds input between frames; the game reads it inside the next one.
class InputStateTest : public ::testing::Test {
protected:
    // Returns a reference to the probe's own record, which the next call overwrites; a test that
    // needs an earlier frame copies it.
    const Seen& Frame() {
        world.Step(1.0f / 60);
        return probe->seen;
    }

    // Declared first because the members below are initialized from it, and so that it is
    // destroyed after them.
    World world;
    InputState& input = world.Get<InputState>();
    Probe* probe = GameObject::Create("probe")->AddComponent<Probe>();
};

}  // namespace

TEST_F(InputStateTest, KeyDownLastsOneFrameWhileHoldingLasts) {
    input.PressKey(KeyCode::R);
    Seen seen = Frame();
    EXPECT_TRUE(seen.keyDown);
    EXPECT_TRUE(seen.key);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::R));  // cleared at the end of the frame

    // The key never went up, so this press must not raise keyDown again.
    input.PressKey(KeyCode::R);  // key repeat while held
    seen = Frame();
    EXPECT_FALSE(seen.keyDown);
    EXPECT_TRUE(seen.key);

    input.ReleaseKey(KeyCode::R);
    seen = Frame();
    EXPECT_TRUE(seen.keyUp);
    EXPECT_FALSE(seen.key);
    seen = Frame();
    EXPECT_FALSE(seen.keyUp);
}

// Both one-frame flags survive until the next frame although the key is already up again by then,
// so a quick tap is not lost.
TEST_F(InputStateTest, APressAndReleaseBetweenFramesShowsBothInTheNextFrame) {
    input.PressKey(KeyCode::R);
    input.ReleaseKey(KeyCode::R);
    const Seen seen = Frame();
    EXPECT_TRUE(seen.keyDown);
    EXPECT_TRUE(seen.keyUp);
    EXPECT_FALSE(seen.key);
}

TEST_F(InputStateTest, TheBackKeyReleaseReachesExactlyOneUpdate) {
    Frame();
    input.PressKey(KeyCode::Escape);
    Frame();
    input.ReleaseKey(KeyCode::Escape);
    // The release must show in one of these three frames and not repeat in the others.
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(probe->backKeyReleases, 1);
}

TEST_F(InputStateTest, CodesThatAreNotKeysReadAsUp) {
    for (KeyCode k : {KeyCode::None, KeyCode::Count, static_cast<KeyCode>(999)}) {
        input.PressKey(k);
        EXPECT_FALSE(input.GetKey(k));
        EXPECT_FALSE(input.GetKeyDown(k));
    }
}

TEST_F(InputStateTest, MouseButtonsFollowTheKeysAndABadButtonIsReportedOnce) {
    LogCapture log;
    input.SetMousePosition({300, 400});
    input.PressMouseButton(0);
    Seen seen = Frame();
    EXPECT_TRUE(seen.mouseDown);
    EXPECT_TRUE(seen.mouse);
    EXPECT_FALSE(Input::GetMouseButton(1));
    EXPECT_EQ(seen.mousePosition, Vector3(300, 400, 0));
    input.ReleaseMouseButton(0);
    seen = Frame();
    EXPECT_TRUE(seen.mouseUp);
    EXPECT_FALSE(seen.mouse);
    EXPECT_FALSE(seen.mouseDown);

    EXPECT_FALSE(Input::GetMouseButton(5));
    EXPECT_FALSE(Input::GetMouseButtonDown(-1));
    // Two bad buttons, 5 and -1, asked for through different calls, still give one error in total.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(InputStateTest, AxesAreSetClampedAndRead) {
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0);
    struct Case {
        float set, read;
    };
    // Values are clamped to [-1, 1]. NAN comes right after a case that leaves -1, so reading 0
    // shows that it was stored as zero and not just ignored.
    for (const Case& c : std::vector<Case>{{0.5f, 0.5f}, {-1, -1}, {2, 1}, {-3, -1}, {NAN, 0}}) {
        input.SetAxis("Horizontal", c.set);
        EXPECT_EQ(Input::GetAxis("Horizontal"), c.read) << c.set;
    }
    input.SetAxis("Vertical", 0.25f);
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.25f);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0);
}

TEST_F(InputStateTest, AnUnknownAxisReadsZeroAndIsReportedOncePerName) {
    LogCapture log;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Input::GetAxis("Steer"), 0);
    input.SetAxis("Steer", 1);
    EXPECT_EQ(Input::GetAxis("Steer"), 0);
    EXPECT_EQ(Input::GetAxis("horizontal"), 0);  // names are case-sensitive
    // One error for "Steer", however often it is used, and one for "horizontal".
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"Steer\""));
}

TEST_F(InputStateTest, ATouchBeginsMovesStaysEndsAndGoes) {
    input.BeginTouch(7, {100, 200});
    std::vector<Touch> touches = Frame().touches;
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_EQ(touches[0].fingerId, 7);
    EXPECT_EQ(touches[0].phase, TouchPhase::Began);
    EXPECT_EQ(touches[0].position, Vector2(100, 200));
    EXPECT_EQ(touches[0].deltaPosition, Vector2::zero());

    ASSERT_EQ(Frame().touches.size(), 1u);
    EXPECT_EQ(probe->seen.touches[0].phase, TouchPhase::Stationary);

    // Both moves fall into one frame, and the delta is measured from the position of the last
    // frame: (120, 190) - (100, 200) = (20, -10).
    input.MoveTouch(7, {110, 200});
    input.MoveTouch(7, {120, 190});
    Touch t = Frame().touches.at(0);
    EXPECT_EQ(t.phase, TouchPhase::Moved);
    EXPECT_EQ(t.position, Vector2(120, 190));
    EXPECT_EQ(t.deltaPosition, Vector2(20, -10));

    input.MoveTouch(7, {120, 190});  // no actual movement
    t = Frame().touches.at(0);
    EXPECT_EQ(t.phase, TouchPhase::Stationary);
    EXPECT_EQ(t.deltaPosition, Vector2::zero());

    input.EndTouch(7, {125, 190});
    t = Frame().touches.at(0);
    EXPECT_EQ(t.phase, TouchPhase::Ended);
    EXPECT_EQ(t.position, Vector2(125, 190));
    EXPECT_EQ(t.deltaPosition, Vector2(5, 0));

    // An ended touch is listed for one frame and then dropped.
    EXPECT_TRUE(Frame().touches.empty());
    EXPECT_EQ(Input::touchCount(), 0);
}

// Beginning and end arrive before the same frame, but a touch shows one phase per frame, so the
// end is held back for the next one. The second round can reuse finger 1 because the first touch
// is gone by then.
TEST_F(InputStateTest, ATapShorterThanAFrameShowsItsBeginningThenItsEnd) {
    for (TouchPhase end : {TouchPhase::Ended, TouchPhase::Canceled}) {
        input.BeginTouch(1, {10, 10});
        if (end == TouchPhase::Ended)
            input.EndTouch(1, {12, 10});
        else
            input.CancelTouch(1);
        ASSERT_EQ(Frame().touches.size(), 1u);
        EXPECT_EQ(probe->seen.touches[0].phase, TouchPhase::Began);
        ASSERT_EQ(Frame().touches.size(), 1u);
        EXPECT_EQ(probe->seen.touches[0].phase, end);
        EXPECT_TRUE(Frame().touches.empty());
    }
}

TEST_F(InputStateTest, TouchesKeepTheOrderInWhichTheyBegan) {
    input.BeginTouch(4, {10, 0});
    input.BeginTouch(2, {900, 0});
    std::vector<Touch> touches = Frame().touches;
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_EQ(touches[0].fingerId, 4);
    EXPECT_EQ(touches[1].fingerId, 2);

    input.EndTouch(4, {10, 0});
    input.BeginTouch(5, {500, 0});
    // Finger 4 is still listed as ended in this frame; only the next one shows the list without
    // it.
    Frame();
    touches = Frame().touches;
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_EQ(touches[0].fingerId, 2);
    EXPECT_EQ(touches[1].fingerId, 5);
}

TEST_F(InputStateTest, BadTouchInputIsReportedAndChangesNothing) {
    LogCapture log;
    input.MoveTouch(3, {1, 1});
    input.EndTouch(3, {1, 1});
    input.BeginTouch(1, {5, 5});
    input.BeginTouch(1, {6, 5});  // taken as a move
    for (int i = 0; i < InputState::kMaxTouches + 2; ++i) input.BeginTouch(100 + i, {0, 0});
    const std::vector<Touch> touches = Frame().touches;
    ASSERT_EQ(touches.size(), static_cast<size_t>(InputState::kMaxTouches));
    EXPECT_EQ(touches[0].position, Vector2(6, 5));
    // Three warnings come from the unknown finger's move and end and from the repeated begin.
    // Finger 1 holds one place, so of the kMaxTouches + 2 further touches three find no room,
    // which makes six.
    EXPECT_EQ(log.Count(LogLevel::Warning), 6);

    const Touch none = Input::GetTouch(InputState::kMaxTouches);
    EXPECT_EQ(none.fingerId, -1);
    EXPECT_EQ(none.phase, TouchPhase::Canceled);
    EXPECT_EQ(Input::GetTouch(-1).fingerId, -1);
    // One error for each index out of range, the one past the end and -1.
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

TEST_F(InputStateTest, AccelerationReadsFlatUntilTheDeviceTilts) {
    EXPECT_EQ(Input::acceleration(), Vector3(0, 0, -1));
    // Read back exactly as set: this vector is slightly longer than 1 and is not normalized.
    input.SetAcceleration({0.25f, -0.2f, -0.95f});
    EXPECT_EQ(Input::acceleration(), Vector3(0.25f, -0.2f, -0.95f));
}

// A plain TEST, since the fixture would create a world. The assertion stops the test if one is
// current, as the reads below would then show that world's input.
TEST(InputWithoutWorldTest, ReadsAsUntouched) {
    ASSERT_EQ(World::CurrentOrNull(), nullptr);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0);
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::acceleration(), Vector3(0, 0, -1));
}
