#include "app/DesktopControls.h"

#include "app/ScriptPlayer.h"
#include "app/TextLayout.h"
#include "app/TextRasterizer.h"
#include "consent/CustomGdprTermsAndPrivacyTMP.h"
#include "platform/input/Input.h"
#include "platform/io/Application.h"
#include "platform/io/Settings.h"
#include "platform/sdk/AdVideoOverlay.h"
#include "platform/sdk/ConsentFormOverlay.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTestScene.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using Desktop::CanvasLayout;
using Desktop::DesktopControls;
using Engine::Input;
using Engine::KeyCode;
using Engine::Vector2;
using namespace UiTestScene;

namespace {

constexpr float kFrame = 1.0f / 60;

// A 540 x 960 window over a menu with two buttons, one above the other.
class DesktopControlsTest : public ::testing::Test {
protected:
    DesktopControlsTest() {
        Engine::Application::SetMobilePlatform(false);
        canvas = MakeCanvas();
        play = AddButton("Play", {0, 200}, &playClicks);
        quit = AddButton("Quit", {0, -200}, &quitClicks);
        controls.SetLayout(layout);
    }
    ~DesktopControlsTest() override { Engine::Application::ResetForTests(); }

    Engine::Button* AddButton(const char* name, Vector2 position, int* clicks) {
        Engine::Image* image = MakeImage(canvas, name, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, {400, 150}});
        auto* button = image->gameObject()->AddComponent<Engine::Button>();
        button->Keep(button->onClick.Subscribe([clicks] { ++*clicks; }));
        return button;
    }

    // Runs one frame as the desktop loop does.
    void Frame() {
        controls.BeginFrame(kFrame);
        world.Step(kFrame);
    }
    // Escape pressed for a frame and let go; whether the game saw its press or its release.
    bool GameSeesEscape() {
        controls.KeyDown(KeyCode::Escape);
        bool seen = Input::GetKeyDown(KeyCode::Escape);
        Frame();
        controls.KeyUp(KeyCode::Escape);
        seen = seen || Input::GetKeyUp(KeyCode::Escape);
        Frame();
        return seen;
    }

    Vector2 PixelsOf(const Engine::Component* c) const {
        return layout.ToPixels(c->GetComponent<Engine::RectTransform>()->GetCanvasRect().center());
    }

    Engine::World world;
    Engine::Canvas* canvas = nullptr;
    Engine::Button* play = nullptr;
    Engine::Button* quit = nullptr;
    int playClicks = 0, quitClicks = 0;
    CanvasLayout layout{{1080, 1920}, 540, 960};
    DesktopControls controls;
};

TEST_F(DesktopControlsTest, TheHorizontalAxisRampsLikeAPhoneEngineKeyboardAxis) {
    controls.KeyDown(KeyCode::RightArrow);
    Frame();
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 3 * kFrame, 1e-5f);
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_EQ(Input::GetAxis("Horizontal"), 1);  // full after a third of a second

    // Reversing snaps through zero instead of gliding back across it.
    controls.KeyUp(KeyCode::RightArrow);
    controls.KeyDown(KeyCode::A);
    Frame();
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -3 * kFrame, 1e-5f);

    // Both directions held cancel out; letting go glides back to rest.
    controls.KeyDown(KeyCode::D);
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0);
    EXPECT_TRUE(Input::GetKey(KeyCode::A));
    EXPECT_TRUE(Input::GetKey(KeyCode::D));
}

TEST_F(DesktopControlsTest, TheStickAddsToTheKeysAfterItsDeadZone) {
    const std::pair<float, float> cases[] = {{0.1f, 0}, {-0.2f, 0}, {0.6f, 0.5f}, {-1, -1}, {1.5f, 1}};
    for (const auto& [stick, axis] : cases) {
        controls.SetStick(stick);
        Frame();
        EXPECT_NEAR(Input::GetAxis("Horizontal"), axis, 1e-5f) << stick;
    }
    controls.SetStick(0.6f);
    controls.KeyDown(KeyCode::RightArrow);
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_EQ(Input::GetAxis("Horizontal"), 1);  // clamped
}

TEST_F(DesktopControlsTest, OnAMobileDesktopTheAxisTiltsThePhone) {
    Frame();
    EXPECT_EQ(Input::acceleration(), (Engine::Vector3{0, 0, -1}));  // a desktop leaves it alone
    Engine::Application::SetMobilePlatform(true);
    controls.SetStick(-1);
    Frame();
    const Engine::Vector3 g = Input::acceleration();
    EXPECT_FLOAT_EQ(g.x, -DesktopControls::kTiltAtFullAxis);
    EXPECT_NEAR(g.magnitude(), 1, 1e-4f);  // still one g, only tilted
    // The game's default sensitivity of 8 turns the full tilt into a steering input above 1.
    EXPECT_GT(-8 * g.x, 1);
}

TEST_F(DesktopControlsTest, AClickPressesTheButtonItWentDownAndCameUpOn) {
    controls.PointerDown(DesktopControls::kMouse, PixelsOf(play));
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::GetTouch(0).position, PixelsOf(play));
    EXPECT_EQ(playClicks, 0);  // not on the press
    Frame();
    controls.PointerUp(DesktopControls::kMouse, PixelsOf(play));
    EXPECT_EQ(playClicks, 1);
    EXPECT_EQ(Engine::EventSystem::current().currentSelectedGameObject(), play->gameObject());
    Frame();

    // Dragged off the button before letting go: no click anywhere.
    controls.PointerDown(DesktopControls::kMouse, PixelsOf(play));
    Frame();
    controls.PointerMove(DesktopControls::kMouse, PixelsOf(quit));
    controls.PointerUp(DesktopControls::kMouse, PixelsOf(quit));
    EXPECT_EQ(playClicks, 1);
    EXPECT_EQ(quitClicks, 0);

    // A lost pointer (the window went to the background) cancels its touch and clicks nothing.
    Frame();
    controls.PointerDown(3, PixelsOf(quit));
    Frame();
    controls.PointerCancel(3);
    EXPECT_EQ(Input::GetTouch(0).phase, Engine::TouchPhase::Canceled);
    controls.PointerUp(3, PixelsOf(quit));
    EXPECT_EQ(quitClicks, 0);
}

TEST_F(DesktopControlsTest, FingersAreTouchesInPixelsFromTheLowerLeft) {
    controls.PointerDown(1, {100, 50});
    controls.PointerDown(2, {400, 900});
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).position, (Vector2{400, 900}));
    EXPECT_FALSE(Input::GetMouseButton(0));  // fingers are not the mouse
    Frame();
    controls.PointerMove(1, {120, 50});
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, Engine::TouchPhase::Stationary);
    controls.PointerUp(1, {120, 50});
    EXPECT_EQ(Input::GetTouch(0).phase, Engine::TouchPhase::Ended);
    // Out-of-range pointers are ignored.
    controls.PointerDown(DesktopControls::kMaxPointers, {1, 1});
    controls.PointerDown(-1, {1, 1});
    EXPECT_EQ(Input::touchCount(), 2);
}

TEST_F(DesktopControlsTest, ArrowsMoveTheSelectionAndEnterPressesIt) {
    controls.KeyDown(KeyCode::Return);  // nothing selected yet: nothing pressed
    controls.KeyUp(KeyCode::Return);
    EXPECT_EQ(playClicks + quitClicks, 0);

    controls.KeyDown(KeyCode::DownArrow);  // with no selection, the top-most control
    controls.KeyUp(KeyCode::DownArrow);
    EXPECT_EQ(Engine::EventSystem::current().currentSelectedGameObject(), play->gameObject());
    controls.KeyDown(KeyCode::DownArrow);
    controls.KeyUp(KeyCode::DownArrow);
    EXPECT_EQ(Engine::EventSystem::current().currentSelectedGameObject(), quit->gameObject());
    controls.KeyDown(KeyCode::DownArrow);  // nothing further down: stays
    controls.KeyUp(KeyCode::DownArrow);
    EXPECT_EQ(Engine::EventSystem::current().currentSelectedGameObject(), quit->gameObject());

    controls.KeyDown(KeyCode::Return);
    EXPECT_EQ(quitClicks, 1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Return));  // the game sees the key too
    controls.KeyDown(KeyCode::Return);                // a held key does not repeat
    EXPECT_EQ(quitClicks, 1);
    controls.KeyUp(KeyCode::Return);

    // A control the player cannot see is skipped.
    play->gameObject()->AddComponent<Engine::CanvasGroup>()->alpha = 0;
    controls.KeyDown(KeyCode::UpArrow);
    EXPECT_EQ(Engine::EventSystem::current().currentSelectedGameObject(), quit->gameObject());
}

TEST_F(DesktopControlsTest, EscapeIsTheBackKeyAndF11AsksForFullScreenOnce) {
    controls.KeyDown(KeyCode::Escape);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_FALSE(controls.TakeFullscreenToggle());
    controls.KeyDown(KeyCode::F11);
    EXPECT_TRUE(controls.TakeFullscreenToggle());
    EXPECT_FALSE(controls.TakeFullscreenToggle());
}

TEST_F(DesktopControlsTest, AScriptClicksAndPressesThroughTheSameControls) {
    Desktop::ScriptPlayer player(Desktop::InputScript::Parse("0.05 click Canvas/Play\n"
                                                             "0.1 press Escape\n"
                                                             "0.2 tap 0.5 0.6\n"  // on Quit (y from the top)
                                                             "0.3 quit\n"),
                                 controls);
    bool escapeSeen = false;
    int frames = 0;
    while (!player.quitRequested() && frames < 60) {
        player.Advance(static_cast<float>(world.time().unscaledTime + kFrame), layout, 540, 960);
        escapeSeen |= Input::GetKeyDown(KeyCode::Escape);
        if (Input::GetKeyUp(KeyCode::Escape)) {
            EXPECT_TRUE(escapeSeen);
        }
        Frame();
        ++frames;
    }
    EXPECT_EQ(playClicks, 1);
    EXPECT_EQ(quitClicks, 1);
    EXPECT_TRUE(escapeSeen);
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));  // released the frame after
    EXPECT_TRUE(player.quitRequested());
    EXPECT_GE(frames, 18);  // quit at 0.3 s
    EXPECT_LE(frames, 19);
}

TEST_F(DesktopControlsTest, ControlsSwitchedOffAreSkippedAndNeverPressed) {
    play->interactable = false;
    controls.KeyDown(KeyCode::DownArrow);  // no selection: the top-most control that can be pressed
    controls.KeyUp(KeyCode::DownArrow);
    EXPECT_EQ(Engine::EventSystem::current().currentSelectedGameObject(), quit->gameObject());
    controls.KeyDown(KeyCode::UpArrow);
    controls.KeyUp(KeyCode::UpArrow);
    EXPECT_EQ(Engine::EventSystem::current().currentSelectedGameObject(), quit->gameObject());

    // Selected before it was switched off: Enter and clicks do nothing.
    play->Select();
    controls.KeyDown(KeyCode::Return);
    controls.PointerDown(DesktopControls::kMouse, PixelsOf(play));
    controls.PointerUp(DesktopControls::kMouse, PixelsOf(play));
    EXPECT_EQ(playClicks, 0);
    play->interactable = true;
    controls.PointerDown(DesktopControls::kMouse, PixelsOf(play));
    controls.PointerUp(DesktopControls::kMouse, PixelsOf(play));
    EXPECT_EQ(playClicks, 1);
}

TEST_F(DesktopControlsTest, AnOverlayTakesTheBackKeyFromTheGame) {
    ASSERT_TRUE(GameSeesEscape()) << "with no overlay the key is the game's";

    // The advert's video: Back is its close button (which pays nothing before the end).
    int closed = 0, clickedThrough = 0;
    auto video = std::make_unique<Engine::AdVideoOverlay>(5, [&] { ++closed; }, [&] { ++clickedThrough; });
    Frame();
    EXPECT_FALSE(GameSeesEscape());
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(clickedThrough, 0);

    // A consent form over it: the form, shown last, answers first, and declines.
    std::vector<bool> answers;
    Engine::GameObject* form = Engine::ConsentFormOverlay::Build(Engine::ConsentFormKind::Consent,
                                                                 [&](bool accepted) { answers.push_back(accepted); });
    Frame();
    EXPECT_FALSE(GameSeesEscape());
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(closed, 1);

    Engine::Destroy(form);
    Frame();
    EXPECT_FALSE(GameSeesEscape());
    EXPECT_EQ(closed, 2) << "the video is on top again";
    video.reset();
    Frame();
    EXPECT_TRUE(GameSeesEscape()) << "the key is the game's again once the overlays are gone";
}

// A consent form over the menu is as modal to the keys as to the mouse: the menu's selected button
// cannot be pressed through it, and the arrows reach only the form's answers.
TEST_F(DesktopControlsTest, AFormOverTheMenuKeepsTheKeysToItself) {
    play->Select();
    std::vector<bool> answers;
    Engine::ConsentFormOverlay::Build(Engine::ConsentFormKind::Consent, [&](bool accepted) { answers.push_back(accepted); });
    Frame();
    controls.KeyDown(KeyCode::Return);
    controls.KeyUp(KeyCode::Return);
    EXPECT_EQ(playClicks, 0);

    controls.KeyDown(KeyCode::DownArrow);  // the covered selection is gone: the form's top-most answer
    controls.KeyUp(KeyCode::DownArrow);
    const Engine::GameObject* selected = Engine::EventSystem::current().currentSelectedGameObject();
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(selected->name, "AcceptButton");
    controls.KeyDown(KeyCode::DownArrow);
    controls.KeyUp(KeyCode::DownArrow);
    EXPECT_EQ(Engine::EventSystem::current().currentSelectedGameObject()->name, "DeclineButton");
    controls.KeyDown(KeyCode::DownArrow);  // the menu's Quit lies further down, under the form
    controls.KeyUp(KeyCode::DownArrow);
    EXPECT_EQ(Engine::EventSystem::current().currentSelectedGameObject()->name, "DeclineButton");
    controls.KeyDown(KeyCode::Return);
    controls.KeyUp(KeyCode::Return);
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(playClicks + quitClicks, 0);
}

// An advert's video as well: its own buttons only.
TEST_F(DesktopControlsTest, KeysCannotReachControlsUnderAnOverlay) {
    quit->Select();
    int closed = 0;
    auto video = std::make_unique<Engine::AdVideoOverlay>(5, [&] { ++closed; }, [] {});
    Frame();
    for (const KeyCode key : {KeyCode::DownArrow, KeyCode::UpArrow, KeyCode::DownArrow, KeyCode::LeftArrow}) {
        controls.KeyDown(key);
        controls.KeyUp(key);
        const Engine::GameObject* selected = Engine::EventSystem::current().currentSelectedGameObject();
        EXPECT_NE(selected, play->gameObject());
        EXPECT_NE(selected, quit->gameObject());
    }
    controls.KeyDown(KeyCode::Return);
    controls.KeyUp(KeyCode::Return);
    EXPECT_EQ(playClicks + quitClicks, 0);

    // Gone again: the menu is the keys' once more.
    video.reset();
    Frame();
    controls.KeyDown(KeyCode::UpArrow);
    EXPECT_EQ(Engine::EventSystem::current().currentSelectedGameObject(), play->gameObject());
}

TEST_F(DesktopControlsTest, AClickOnATextReachesItsHandlerWithTheCharacterUnderThePointer) {
    using PellumiStudio::PellumiLibs::GDPR::CustomGdprTermsAndPrivacyTMP;
    Engine::Settings::Reload();
    const std::string terms = Engine::Settings::GetString("termsUrl"), privacy = Engine::Settings::GetString("privacyUrl");
    ASSERT_FALSE(terms.empty() || privacy.empty());
    std::vector<std::string> opened;
    Engine::Application::SetUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    Desktop::TextRasterizer texts;
    ASSERT_TRUE(texts.layout().ready());
    controls.SetTexts(&texts);

    // One line, right-aligned in a shade that covers the window: the privacy link ends at the right edge.
    Engine::Image* shade = MakeImage(canvas, "Shade", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    Engine::RectTransform* rect = MakeRect(shade, "Description", {.anchoredPosition = {0, 300}, .sizeDelta = {1000, 120}});
    auto* text = rect->gameObject()->AddComponent<Engine::Text>();
    text->fontSize = 40;
    text->alignment = Engine::TextAnchor::MiddleRight;
    text->text = "Read <link=\"" + terms + "\">Terms</link> and <link=\"" + privacy + "\">Privacy</link>";
    rect->gameObject()->AddComponent<CustomGdprTermsAndPrivacyTMP>();

    // Canvas widths of the plain text's pieces, measured at the window's scale.
    const float ppu = layout.pixelsPerUnit();
    auto width = [&](const std::string& plain) {
        Engine::Text probe;
        probe.text = plain;
        probe.fontSize = text->fontSize;
        Desktop::TextLayout::Block block;
        EXPECT_TRUE(texts.layout().Set(probe, static_cast<int>(std::lround(40 * ppu)), 0, block));
        return static_cast<float>(block.width) / ppu;
    };
    const Engine::Rect box = rect->GetCanvasRect();
    const float start = box.x + box.width - width("Read Terms and Privacy");
    const float y = box.y + box.height / 2;
    auto click = [&](float x) {
        const Vector2 pixels = layout.ToPixels({x, y});
        controls.PointerDown(DesktopControls::kMouse, pixels);
        controls.PointerUp(DesktopControls::kMouse, pixels);
    };
    click(start + width("Read T") - 3);  // on the T
    click(box.x + box.width - 3);         // on the last letter of Privacy
    EXPECT_EQ(opened, (std::vector<std::string>{terms, privacy}));
    opened.clear();
    click(start + width("Re"));              // on "Read"
    click(start + width("Read Terms an"));   // on "and"
    click(start - 20);                       // left of the text, still in its rectangle
    EXPECT_TRUE(opened.empty());
}

}  // namespace
