/*
 * Builds small menus under one canvas and checks the flat list of items that UiDrawList makes of
 * them: which objects appear, in what order, where they land and in what colour. A test arranges
 * the scene, calls Build and reads the items, whose model matrix carries the item's own rectangle
 * onto the canvas. Build refills the same list each time, so a change to the scene shows after the
 * next call. The fill and text placement rules are static functions and are also tested on bare
 * rectangles, without a scene.
 */
#include "app/UiDrawList.h"

#include "app/CanvasLayout.h"
#include "support/AllocationProbe.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTestScene.h"

#include <gtest/gtest.h>

using Desktop::UiDrawList;
using Desktop::UiItem;
using Engine::Rect;
using Engine::Vector2;
using Engine::Vector3;
using namespace UiTestScene;

namespace {

// Where an item's corner lands on the canvas.
Vector2 Corner(const UiItem& item, float fx, float fy) {
    // fx and fy run from 0 to 1 across the item's rectangle: 0, 0 is the lower left corner and 1,
    // 1 the upper right, as y grows upwards. Depth is dropped.
    const Vector3 p = item.model.MultiplyPoint({item.rect.x + fx * item.rect.width, item.rect.y + fy * item.rect.height, 0});
    return {p.x, p.y};
}

// Compares two opposite corners, which settles the rectangle as long as the item is not rotated.
void ExpectOnCanvas(const UiItem& item, const Rect& expected) {
    EXPECT_NEAR(Corner(item, 0, 0).x, expected.x, 1e-3f);
    EXPECT_NEAR(Corner(item, 0, 0).y, expected.y, 1e-3f);
    EXPECT_NEAR(Corner(item, 1, 1).x, expected.x + expected.width, 1e-3f);
    EXPECT_NEAR(Corner(item, 1, 1).y, expected.y + expected.height, 1e-3f);
}

class UiDrawListTest : public ::testing::Test {
protected:
    UiDrawListTest() { canvas = MakeCanvas(); }

    // The reference leads into the list itself and shows new content after the next Build; copy an
    // item that has to outlast it.
    const std::vector<UiItem>& Build() {
        list.Build();
        return list.items();
    }

    Engine::World world;
    Engine::Canvas* canvas = nullptr;
    UiDrawList list;
};

TEST_F(UiDrawListTest, ItemsLandWhereTheLayoutPutsThemInDrawingOrder) {
    Engine::Image* panel = MakeImage(canvas, "Panel", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-80, -80}});
    Engine::Image* badge = MakeImage(panel, "Badge", {{1, 1}, {1, 1}, {1, 1}, {-5, -5}, {10, 10}});
    // The scale makes the badge cover 20 by 20 on the canvas, so the check fails if the model
    // matrix carries position alone.
    badge->transform()->SetLocalScale({2, 2, 1});
    Engine::Image* footer = MakeImage(canvas, "Footer", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {0, 100}});
    const auto& items = Build();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].image, panel);  // parents before children, earlier siblings first
    EXPECT_EQ(items[1].image, badge);
    EXPECT_EQ(items[2].image, footer);
    for (const UiItem& item : items) {
        SCOPED_TRACE(item.image->gameObject()->name);
        EXPECT_EQ(item.kind, UiItem::Kind::Solid);
        // Without rotation the drawn rectangle is the one hit-testing uses.
        ExpectOnCanvas(item, item.image->GetComponent<Engine::RectTransform>()->GetCanvasRect());
    }
}

// Group alphas multiply from parent to child, but an image's own alpha stays with that image: the
// panel's colour of 0.5 does not dim the icon. Inactive, disabled, fully transparent and empty
// objects yield no item.
TEST_F(UiDrawListTest, GroupAlphaMultipliesDownTheTreeAndHidesWhatIsInvisible) {
    Engine::Image* panel = MakeImage(canvas, "Panel");
    panel->color.a = 0.5f;
    panel->gameObject()->AddComponent<Engine::CanvasGroup>()->alpha = 0.5f;
    Engine::RectTransform* inner = MakeRect(panel, "Inner");
    inner->gameObject()->AddComponent<Engine::CanvasGroup>()->alpha = 0.4f;
    Engine::Image* icon = MakeImage(inner, "Icon");
    MakeImage(inner, "Off")->gameObject()->SetActive(false);
    MakeImage(inner, "Disabled")->SetEnabled(false);
    Engine::Image* hidden = MakeImage(canvas, "Hidden");
    // A group at zero drops the whole subtree, so the child made below is missing from the list as
    // well.
    hidden->gameObject()->AddComponent<Engine::CanvasGroup>()->alpha = 0;
    MakeImage(hidden, "UnderHidden");
    auto* text = MakeRect(inner, "Label")->gameObject()->AddComponent<Engine::Text>();
    text->text = "Play";
    MakeRect(inner, "Empty")->gameObject()->AddComponent<Engine::Text>();

    const auto& items = Build();
    // What remains is the panel, the icon and the label with text.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_FLOAT_EQ(items[0].color.a, 0.25f);  // its own colour and its group
    EXPECT_EQ(items[1].image, icon);
    EXPECT_FLOAT_EQ(items[1].color.a, 0.2f);   // both groups
    EXPECT_EQ(items[2].kind, UiItem::Kind::Text);
    EXPECT_EQ(items[2].text, text);
    EXPECT_FLOAT_EQ(items[2].color.a, 0.2f * text->color.a);

    // A group above the canvas counts too.
    Engine::GameObject* holder = Engine::GameObject::Create("Holder");
    // The icon's 0.2 from the two inner groups is halved once more, to 0.1.
    holder->AddComponent<Engine::CanvasGroup>()->alpha = 0.5f;
    canvas->transform()->SetParent(holder->transform());
    EXPECT_FLOAT_EQ(Build()[1].color.a, 0.1f);
}

TEST_F(UiDrawListTest, APanelTurnedAboutXKeepsItsWidthAndFoldsItsHeight) {
    Engine::Image* panel = MakeImage(canvas, "Panel", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 400}});
    panel->transform()->SetLocalEulerAngles({60, 0, 0});
    // Copied, so the checks below do not depend on the list staying as it is.
    const UiItem item = Build().at(0);
    const Vector3 top = item.model.MultiplyPoint({0, 200, 0});
    const Vector3 bottom = item.model.MultiplyPoint({0, -200, 0});
    EXPECT_NEAR(top.y - bottom.y, 200, 1e-3f);  // 400 x cos 60
    EXPECT_GT(top.z, 0);                         // the upper edge turns into the screen
    EXPECT_LT(bottom.z, 0);
    // Turning about x leaves x alone: the canvas centre at 540 plus half the width of 600 gives
    // 840.
    EXPECT_NEAR(item.model.MultiplyPoint({300, 0, 0}).x, 840, 1e-3f);

    // Seen in perspective the far edge is drawn narrower than the near one.
    const Desktop::Matrix4 projection = Desktop::CanvasLayout({1080, 1920}, 540, 960).Projection();
    // Both edges are 600 units wide before projection, so any difference between the two widths
    // comes from their depth.
    const float farWidth = projection.MultiplyPoint(item.model.MultiplyPoint({300, 200, 0})).x -
                           projection.MultiplyPoint(item.model.MultiplyPoint({-300, 200, 0})).x;
    const float nearWidth = projection.MultiplyPoint(item.model.MultiplyPoint({300, -200, 0})).x -
                            projection.MultiplyPoint(item.model.MultiplyPoint({-300, -200, 0})).x;
    EXPECT_LT(farWidth, nearWidth);
}

// ApplyFill cuts the rectangle and the texture coordinates by the same share, so the picture is
// cropped, not squeezed.
TEST_F(UiDrawListTest, FilledImagesShowTheirFillFromTheirOrigin) {
    struct FillCase {
        Engine::Image::FillMethod method;
        int origin;
        Rect rect, uv;
    };
    // A quarter of 100 by 20 is 25 wide or 5 high. Origin 0 keeps the left or bottom edge; origin
    // 1 keeps the far one, so the piece starts at 50 - 25 = 25 or 10 - 5 = 5, and its texture at 1
    // - 0.25 = 0.75.
    const FillCase cases[] = {
        {Engine::Image::FillMethod::Horizontal, 0, {-50, -10, 25, 20}, {0, 0, 0.25f, 1}},
        {Engine::Image::FillMethod::Horizontal, 1, {25, -10, 25, 20}, {0.75f, 0, 0.25f, 1}},
        {Engine::Image::FillMethod::Vertical, 0, {-50, -10, 100, 5}, {0, 0, 1, 0.25f}},
        {Engine::Image::FillMethod::Vertical, 1, {-50, 5, 100, 5}, {0, 0.75f, 1, 0.25f}},
    };
    for (const FillCase& c : cases) {
        Engine::Image image;
        image.type = Engine::Image::Type::Filled;
        image.fillMethod = c.method;
        image.fillOrigin = c.origin;
        image.SetFillAmount(0.25f);
        // Set afresh for each case, because ApplyFill changes both in place.
        Rect rect{-50, -10, 100, 20}, uv{0, 0, 1, 1};
        UiDrawList::ApplyFill(image, rect, uv);
        EXPECT_EQ(rect, c.rect);
        EXPECT_EQ(uv, c.uv);
    }
    // An empty bar draws nothing.
    Engine::Image* bar = MakeImage(canvas, "Bar");
    bar->type = Engine::Image::Type::Filled;
    bar->SetFillAmount(0);
    EXPECT_TRUE(Build().empty());
}

// The free space is split by the anchor, with y upwards: the top is at 50 - 10 = 40 and the middle
// at (100 - 40) / 2 = 30 and (50 - 10) / 2 = 20. The oversized text uses the same sum, and its
// negative free space gives -10 and -5.
TEST_F(UiDrawListTest, TextsSitInTheirRectangleByAlignment) {
    const Rect r{0, 0, 100, 50};
    const Vector2 size{40, 10};
    EXPECT_EQ(UiDrawList::PlaceText(r, size, Engine::TextAnchor::UpperLeft), (Rect{0, 40, 40, 10}));
    EXPECT_EQ(UiDrawList::PlaceText(r, size, Engine::TextAnchor::MiddleCenter), (Rect{30, 20, 40, 10}));
    EXPECT_EQ(UiDrawList::PlaceText(r, size, Engine::TextAnchor::LowerRight), (Rect{60, 0, 40, 10}));
    // Too big for its box: centred, overflowing on both sides.
    EXPECT_EQ(UiDrawList::PlaceText(r, {120, 60}, Engine::TextAnchor::MiddleCenter), (Rect{-10, -5, 120, 60}));
}

TEST_F(UiDrawListTest, TheSelectedControlIsFramedOnTopOfItsChildren) {
    Engine::Image* play = MakeImage(canvas, "Play", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 100}});
    auto* button = play->gameObject()->AddComponent<Engine::Button>();
    MakeImage(play, "Icon");
    EXPECT_EQ(Build().size(), 2u);  // no selection, no frame
    button->Select();
    const auto& items = Build();
    // The button, its icon and the four edges of the frame, which come last so that no child
    // covers them.
    ASSERT_EQ(items.size(), 6u);
    const float w = UiDrawList::kHighlightWidth;
    // The button's lower left corner is at 540 - 150 = 390 and 960 - 50 = 910. The edge lies
    // outside it and is longer by one frame width at each end, which closes the corners.
    ExpectOnCanvas(items[2], {390 - w, 910 - w, 300 + 2 * w, w});  // bottom edge, after the icon
    EXPECT_EQ(items[2].color, UiDrawList::kHighlightColor);
    // An unreachable selection (a screen that was hidden) is not framed.
    button->interactable = false;
    EXPECT_EQ(Build().size(), 2u);
}

// The tint multiplies the control's own colour channel by channel, on top of the group's alpha,
// and reaches the label under the button but neither the parent nor the sibling.
TEST_F(UiDrawListTest, AControlSwitchedOffIsDrawnInTheDisabledTintWithItsLabel) {
    Engine::Image* panel = MakeImage(canvas, "Panel");
    panel->gameObject()->AddComponent<Engine::CanvasGroup>()->alpha = 0.5f;
    Engine::Image* gems = MakeImage(panel, "Gems");
    gems->color = {1, 0.5f, 0.2f, 1};
    auto* button = gems->gameObject()->AddComponent<Engine::Button>();
    auto* label = MakeRect(gems, "Label")->gameObject()->AddComponent<Engine::Text>();
    label->text = "Use Gems";
    label->color = {1, 1, 1, 0.8f};
    Engine::Image* video = MakeImage(panel, "Video");  // a sibling that can be pressed
    video->gameObject()->AddComponent<Engine::Button>();

    const Engine::Color tint = UiDrawList::kDisabledTint;
    struct Case {
        bool interactable;
        Engine::Color gems, label;
    };
    // While the button is on, the group's 0.5 is the sole change: the label's 0.8 becomes 0.4.
    // Switched off, each channel takes the tint as a further factor.
    const Case cases[] = {
        {true, {1, 0.5f, 0.2f, 0.5f}, {1, 1, 1, 0.4f}},
        {false, {tint.r, 0.5f * tint.g, 0.2f * tint.b, 0.5f * tint.a}, {tint.r, tint.g, tint.b, 0.4f * tint.a}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.interactable);
        button->interactable = c.interactable;
        const auto& items = Build();
        ASSERT_EQ(items.size(), 4u);
        for (int k = 0; k < 4; ++k) {
            // Items come as panel, gems, label, video. The first and the last stay white at the
            // group's 0.5 in both cases.
            const Engine::Color expected = k == 1 ? c.gems : k == 2 ? c.label : Engine::Color{1, 1, 1, 0.5f};
            EXPECT_NEAR(items[k].color.r, expected.r, 1e-5f) << k;
            EXPECT_NEAR(items[k].color.g, expected.g, 1e-5f) << k;
            EXPECT_NEAR(items[k].color.b, expected.b, 1e-5f) << k;
            EXPECT_NEAR(items[k].color.a, expected.a, 1e-5f) << k;
        }
    }
    // Under a group that only holds interaction back (a screen fading in), the control looks as usual.
    button->interactable = true;
    panel->GetComponent<Engine::CanvasGroup>()->interactable = false;
    EXPECT_NEAR(Build()[1].color.g, 0.5f, 1e-5f);
}

}  // namespace

namespace {

// The menu has a group, buttons, labels and one selected button, so the frame's items are part of
// the rebuild that is measured.
TEST_F(UiDrawListTest, RebuildingAStillMenuAllocatesNothing) {
    Engine::Image* panel = MakeImage(canvas, "Panel", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-80, -80}});
    panel->gameObject()->AddComponent<Engine::CanvasGroup>()->alpha = 0.8f;
    for (int i = 0; i < 8; ++i) {
        Engine::Image* button = MakeImage(panel, "Button" + std::to_string(i));
        button->gameObject()->AddComponent<Engine::Button>();
        auto* label = MakeRect(button, "Label")->gameObject()->AddComponent<Engine::Text>();
        label->text = "Label";
        if (i == 3) button->GetComponent<Engine::Button>()->Select();
    }
    // The first Build may allocate while the list grows to its size; the count starts after it.
    Build();
    const size_t count = list.items().size();
    // Nothing else that allocates may come between this reading and the next one, or it would be
    // charged to Build.
    const uint64_t before = AllocationProbe::Count();
    Build();
    EXPECT_EQ(AllocationProbe::Count(), before);
    // Guards against a rebuild that saves its allocations by leaving items out.
    EXPECT_EQ(list.items().size(), count);
}

}  // namespace
