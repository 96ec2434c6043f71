/*
 * Checks which UI object a point on the screen hits and who gets the click. A raycast looks
 * through the canvases from the top one down, and in a canvas prefers what is drawn last, skipping
 * what is hidden or not a target. A click starts from that hit and climbs towards the root until
 * it meets an enabled click handler or button, which takes or refuses it. The fixture's menu
 * supplies the overlapping objects, and its two counters tell which button was pressed.
 */
#include "platform/ui/UiRaycaster.h"

#include "support/AllocationProbe.h"
#include "UiTestScene.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/PointerClickHandler.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Engine;
using namespace UiTestScene;

namespace {

// Anchored to all four corners with no margin, so it fills whatever parent it is given, not just
// the canvas.
const Layout kFullScreen{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
const Vector2 kCentre{540, 960};
// On the background but clear of the play button, which covers x from 390 to 690 and y from 900 to
// 1020.
const Vector2 kCorner{20, 20};

// A menu: a full-screen background with a button over its centre, the button's label inside it.
class UiRaycasterTest : public ::testing::Test {
protected:
    // The order of creation matters: play comes after the background and is therefore drawn over
    // it. The label starts as no raycast target, so a hit on the centre gives play itself until a
    // test turns the label on.
    UiRaycasterTest() {
        canvas = MakeCanvas("Canvas");
        background = MakeImage(canvas, "Background", kFullScreen)->gameObject();
        backgroundButton = background->AddComponent<Button>();
        play = MakeImage(canvas, "Play", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 120}})->gameObject();
        playButton = play->AddComponent<Button>();
        label = MakeRect(play->GetComponent<RectTransform>(), "Label", kFullScreen)->gameObject()->AddComponent<Text>();
        label->raycastTarget = false;
        // Keep hands the subscription to the button, so the fixture needs no member for it.
        playButton->Keep(playButton->onClick.Subscribe([this] { ++playClicks; }));
        backgroundButton->Keep(backgroundButton->onClick.Subscribe([this] { ++backgroundClicks; }));
    }

    // Has to stay the first member: it is then alive before the constructor body creates objects
    // in it. The pointers below refer to objects in this world and own nothing.
    World world;
    Canvas* canvas = nullptr;
    GameObject* background = nullptr;
    GameObject* play = nullptr;
    Button* backgroundButton = nullptr;
    Button* playButton = nullptr;
    Text* label = nullptr;
    int playClicks = 0;
    int backgroundClicks = 0;
};

TEST_F(UiRaycasterTest, LaterSiblingsAndChildrenAreOnTop) {
    EXPECT_EQ(UiRaycaster::Raycast(kCentre), play);
    EXPECT_EQ(UiRaycaster::Raycast(kCorner), background);
    EXPECT_EQ(UiRaycaster::Raycast({-1, 960}), nullptr);
    EXPECT_EQ(UiRaycaster::Raycast({540, 1920}), nullptr) << "the upper edge is outside";

    // The label fills the button and is its child, so as a target it lies on top of it.
    label->raycastTarget = true;
    EXPECT_EQ(UiRaycaster::Raycast(kCentre), label->gameObject());
    // The play button's right edge: x = 540 + 150.
    EXPECT_EQ(UiRaycaster::Raycast({689.9f, 960}), label->gameObject());
    // The right edge is outside, like the upper one, so neighbouring rects that share an edge are
    // not both hit there.
    EXPECT_EQ(UiRaycaster::Raycast({690, 960}), background);

    play->transform()->SetSiblingIndex(0);
    EXPECT_EQ(UiRaycaster::Raycast(kCentre), background) << "now drawn under the background";
}

TEST_F(UiRaycasterTest, CanvasesAreSearchedFromTheHighestSortingOrder) {
    Canvas* popup = MakeCanvas("Popup", 5);
    GameObject* blocker = MakeImage(popup, "Blocker", kFullScreen)->gameObject();
    EXPECT_EQ(UiRaycaster::Raycast(kCentre), blocker);
    // The new order counts from the next raycast on, without a step.
    popup->sortingOrder = -1;
    EXPECT_EQ(UiRaycaster::Raycast(kCentre), play);
    popup->sortingOrder = 0;
    EXPECT_EQ(UiRaycaster::Raycast(kCentre), blocker) << "equal orders: the later enabled is on top";
    popup->SetEnabled(false);
    EXPECT_EQ(UiRaycaster::Raycast(kCentre), play);
}

TEST_F(UiRaycasterTest, WhatCannotBeHitLetsTheClickThrough) {
    struct Case {
        const char* name;
        void (*hide)(GameObject* play);
        void (*show)(GameObject* play);
    };
    // With play out of the way the point must fall through to the background. The label inside it
    // is no target here, so it cannot catch the hit when just the image is disabled.
    const Case cases[] = {
        {"group not blocking", [](GameObject* p) { p->AddComponent<CanvasGroup>()->blocksRaycasts = false; },
         [](GameObject* p) { Destroy(p->GetComponent<CanvasGroup>()); }},
        {"inactive", [](GameObject* p) { p->SetActive(false); }, [](GameObject* p) { p->SetActive(true); }},
        {"image disabled", [](GameObject* p) { p->GetComponent<Image>()->SetEnabled(false); },
         [](GameObject* p) { p->GetComponent<Image>()->SetEnabled(true); }},
        {"not a raycast target", [](GameObject* p) { p->GetComponent<Image>()->raycastTarget = false; },
         [](GameObject* p) { p->GetComponent<Image>()->raycastTarget = true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.hide(play);
        EXPECT_EQ(UiRaycaster::Raycast(kCentre), background);
        c.show(play);
        // The first row removes its group with Destroy, and the step lets that take effect before
        // play is expected back.
        world.Step(1.0f / 60);
        EXPECT_EQ(UiRaycaster::Raycast(kCentre), play);
    }
}

TEST_F(UiRaycasterTest, AGroupThatDoesNotBlockHidesItsWholeSubtree) {
    // Made a target so that the test covers a child without a group of its own, not just play's
    // image.
    label->raycastTarget = true;
    play->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    EXPECT_EQ(UiRaycaster::Raycast(kCentre), background);
}

TEST_F(UiRaycasterTest, AGroupAboveTheCanvasHidesTheWholeCanvas) {
    GameObject* holder = GameObject::Create("Holder");
    // The search has to look at groups above the canvas object too, not stop at the canvas.
    canvas->transform()->SetParent(holder->transform());
    holder->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    EXPECT_EQ(UiRaycaster::Raycast(kCentre), nullptr);
}

TEST_F(UiRaycasterTest, AClickPressesTheButtonUnderItAndSelectsIt) {
    EXPECT_TRUE(UiRaycaster::Click(kCentre));
    EXPECT_EQ(playClicks, 1);
    EXPECT_EQ(backgroundClicks, 0);
    EXPECT_EQ(EventSystem::current().currentSelectedGameObject(), play);

    // The label has no button of its own, so the click climbs from it to play. A click that hits
    // nothing returns false.
    label->raycastTarget = true;
    EXPECT_TRUE(UiRaycaster::Click(kCentre)) << "the label's click goes to the button it belongs to";
    EXPECT_EQ(playClicks, 2);
    EXPECT_TRUE(UiRaycaster::Click(kCorner));
    EXPECT_EQ(backgroundClicks, 1);
    EXPECT_FALSE(UiRaycaster::Click({-5, -5}));
}

TEST_F(UiRaycasterTest, ANonInteractableButtonSwallowsTheClick) {
    playButton->interactable = false;
    // The refused click is not passed on to the background button behind it, whose counter stays
    // at 0.
    EXPECT_FALSE(UiRaycaster::Click(kCentre));
    playButton->interactable = true;
    // One group on the canvas object switches off both buttons, yet their images can still be hit.
    canvas->gameObject()->AddComponent<CanvasGroup>()->interactable = false;
    EXPECT_FALSE(UiRaycaster::Click(kCentre));
    EXPECT_FALSE(UiRaycaster::Click(kCorner));
    EXPECT_EQ(playClicks + backgroundClicks, 0);
    EXPECT_EQ(EventSystem::current().currentSelectedGameObject(), nullptr);

    // A disabled button is no click target at all: the click reaches a button further up.
    canvas->gameObject()->GetComponent<CanvasGroup>()->interactable = true;
    // The row has no image, so it is reached through its icon alone. Being created last, it covers
    // the play button.
    GameObject* row = MakeRect(canvas, "Row", kFullScreen)->gameObject();
    auto* rowButton = row->AddComponent<Button>();
    GameObject* icon = MakeImage(row->GetComponent<RectTransform>(), "Icon", kFullScreen)->gameObject();
    auto* iconButton = icon->AddComponent<Button>();
    iconButton->SetEnabled(false);
    int rowClicks = 0;
    rowButton->Keep(rowButton->onClick.Subscribe([&] { ++rowClicks; }));
    EXPECT_TRUE(UiRaycaster::Click(kCentre));
    EXPECT_EQ(rowClicks, 1);
}

// Records the clicks it takes.
class ClickRecorder : public Component, public PointerClickHandler {
public:
    void OnPointerClick(const PointerEventData& event) override { clicks.push_back(event); }
    // Holds copies of the events, so a test can look at them after the click has returned.
    std::vector<PointerEventData> clicks;
};

TEST_F(UiRaycasterTest, AClickGoesToTheNearestHandlerOrButtonWithTheCharacterUnderIt) {
    // The button's label takes clicks itself (its links): it is nearer the hit than the button.
    label->raycastTarget = true;
    auto* links = label->gameObject()->AddComponent<ClickRecorder>();
    std::vector<Vector2> asked;
    // Stands in for the text layout: it notes the point it was asked about and always answers 7,
    // so that number in the event proves that the picker's answer was passed on.
    const UiRaycaster::TextPicker picker = [&](const Text& text, Vector2 point) {
        EXPECT_EQ(&text, label);
        asked.push_back(point);
        return 7;
    };
    EXPECT_TRUE(UiRaycaster::Click(kCentre, picker));
    // An assertion that ends the test, because the next lines read the first element.
    ASSERT_EQ(links->clicks.size(), 1u);
    EXPECT_EQ(links->clicks[0].position, kCentre);
    EXPECT_EQ(links->clicks[0].characterIndex, 7);
    // Asked once, with the point as it was given to Click.
    EXPECT_EQ(asked, std::vector<Vector2>{kCentre});
    EXPECT_EQ(playClicks, 0);

    // Without a picker the handler still gets the point, with no character.
    EXPECT_TRUE(UiRaycaster::Click(kCentre));
    EXPECT_EQ(links->clicks.back().characterIndex, -1);

    // A disabled handler is passed over: the button below it takes the click.
    links->SetEnabled(false);
    EXPECT_TRUE(UiRaycaster::Click(kCentre, picker));
    EXPECT_EQ(playClicks, 1);
    // Still the two clicks from before it was disabled.
    EXPECT_EQ(links->clicks.size(), 2u);

    // A button nearer the hit than a handler further up wins.
    links->SetEnabled(true);
    // The hit is now play's image, the label's parent, so the recorder on the label is no longer
    // on the way up. Play's button comes before the recorder on the canvas.
    label->raycastTarget = false;
    auto* panel = canvas->gameObject()->AddComponent<ClickRecorder>();
    EXPECT_TRUE(UiRaycaster::Click(kCentre, picker));
    EXPECT_EQ(playClicks, 2);
    EXPECT_TRUE(panel->clicks.empty());
}

TEST_F(UiRaycasterTest, RaycastingDoesNotAllocateOnceWarm) {
    // A second canvas, so that putting canvases in order is part of what is measured.
    MakeCanvas("Popup", 2);
    // The first call may allocate, for example to grow buffers that later calls reuse, so it runs
    // before the count is taken.
    UiRaycaster::Raycast(kCentre);
    const uint64_t before = AllocationProbe::Count();
    // The points run from x = 0 to 980 along the middle, so they cross both the background and the
    // play button.
    for (int i = 0; i < 50; ++i) UiRaycaster::Raycast({static_cast<float>(i * 20), 960});
    EXPECT_EQ(AllocationProbe::Count(), before);
}

}  // namespace
