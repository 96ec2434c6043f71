/*
 * Checks the rectangles that anchors, pivot, anchored position and size delta give on a canvas of
 * 1080 x 1920 units with its origin in the lower left corner. The helpers build a canvas and hang
 * rects below it, then the tests change the layout, the transform or the canvas and read the
 * result at once, without a world step. A rect depends on its parent's rect, so a change high in
 * the tree has to show in those below it.
 */
#include "platform/ui/RectTransform.h"

#include "UiTestScene.h"

#include <gtest/gtest.h>

using namespace Engine;
using namespace UiTestScene;

namespace {

// The tolerance absorbs float rounding, which is far below one canvas unit here.
void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

struct LayoutCase {
    const char* name;
    Layout layout;
    Rect canvasRect;
};

TEST(RectTransformTest, AnchorsPivotAndSizeOnTheCanvas) {
    // A size is the anchor span times the parent's size, plus the size delta; the pivot sits at
    // the anchor point plus the anchored position. For the top bar the width is 1 * 1080 + 0 and
    // the height 0 * 1920 + 100. Its pivot is at y = 1920 - 50 = 1870 on its upper edge, so the
    // lower edge is at 1770. The empty layout of the first row relies on the defaults of Layout:
    // 100 x 100, centred.
    const LayoutCase cases[] = {
        {"centred", {}, {490, 910, 100, 100}},
        {"lower left corner", {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}}, {10, 20, 100, 50}},
        {"stretched with margins", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}}, {10, 20, 1060, 1880}},
        {"upper right corner", {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {200, 100}}, {870, 1810, 200, 100}},
        {"top bar", {{0, 1}, {1, 1}, {0.5f, 1}, {0, -50}, {0, 100}}, {0, 1770, 1080, 100}},
        {"pivot away from the anchor", {{0.5f, 0}, {0.5f, 0}, {0, 1}, {0, 300}, {80, 60}}, {540, 240, 80, 60}},
    };
    World world;
    Canvas* canvas = MakeCanvas();
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform* rt = MakeRect(canvas, c.name, c.layout);
        ExpectRect(rt->GetCanvasRect(), c.canvasRect);
        EXPECT_EQ(rt->anchoredPosition(), c.layout.anchoredPosition);
        EXPECT_EQ(rt->rect().size(), c.canvasRect.size());
    }
}

TEST(RectTransformTest, NestedRectsFollowTheirParentWhenItIsResized) {
    World world;
    Canvas* canvas = MakeCanvas();
    // The panel is 1000 x 1840 at (40, 40), and the column takes its left half. The column's upper
    // right corner is (540, 1880), so the badge's is (535, 1875) and its lower left corner (525,
    // 1865).
    RectTransform* panel = MakeRect(canvas, "Panel", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-80, -80}});
    RectTransform* column = MakeRect(panel, "Column", {{0, 0}, {0.5f, 1}, {0, 0}, {0, 0}, {0, 0}});
    RectTransform* badge = MakeRect(column, "Badge", {{1, 1}, {1, 1}, {1, 1}, {-5, -5}, {10, 10}});
    ExpectRect(column->GetCanvasRect(), {40, 40, 500, 1840});
    ExpectRect(badge->GetCanvasRect(), {525, 1865, 10, 10});

    // The panel narrows to 1080 - 280 = 800 around its centre, from x = 140. Half of that is 400,
    // which leaves the column's right edge at 140 + 400 = 540, so the badge does not move.
    panel->SetSizeDelta({-280, -80});
    ExpectRect(column->GetCanvasRect(), {140, 40, 400, 1840});
    ExpectRect(badge->GetCanvasRect(), {525, 1865, 10, 10});  // still in the column's upper right corner
    EXPECT_EQ(badge->anchoredPosition(), (Vector2{-5, -5}));

    // The anchored position stays, so the stretched panel moves to put its new pivot there, and its
    // children go with it.
    panel->SetPivot({0, 0});
    ExpectRect(panel->GetCanvasRect(), {0, 0, 800, 1840});
    ExpectRect(column->GetCanvasRect(), {0, 0, 400, 1840});
    // The panel now spans half the canvas: 540 - 280 = 260 wide, and the column half of that, 130.
    panel->SetAnchorMax({0.5f, 1});
    ExpectRect(column->GetCanvasRect(), {0, 0, 130, 1840});
}

// Built in any order, the layout comes out the same.
TEST(RectTransformTest, AChildPlacedBeforeItsParentIsSizedKeepsItsAnchoredPosition) {
    World world;
    Canvas* canvas = MakeCanvas();
    RectTransform* panel = MakeRect(canvas, "Panel", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    RectTransform* label = MakeRect(panel, "Label", {{0, 1}, {0, 1}, {0, 1}, {8, -8}, {50, 20}});
    // Growing from nothing to 400 x 200 moves the panel's upper left corner from (540, 960) to
    // (340, 1060). The label hangs from that corner by its own upper left one.
    panel->SetSizeDelta({400, 200});
    ExpectRect(label->GetCanvasRect(), {340 + 8, 1060 - 8 - 20, 50, 20});
}

TEST(RectTransformTest, ScaleAppliesDownTheTreeAndRotationIsIgnored) {
    World world;
    Canvas* canvas = MakeCanvas();
    RectTransform* panel = MakeRect(canvas, "Panel", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}});
    RectTransform* icon = MakeRect(panel, "Icon", {{1, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {20, 20}});
    // Scaling works about the pivot, here the centre (540, 960): 200 x 100 becomes 400 x 50. The
    // icon's centre, 100 units to the right of it, lands at 540 + 100 * 2 = 740, and its 20 x 20
    // becomes 40 x 10.
    panel->transform()->SetLocalScale({2, 0.5f, 1});
    panel->transform()->SetLocalEulerAngles({90, 0, 0});
    ExpectRect(panel->GetCanvasRect(), {340, 935, 400, 50});
    ExpectRect(icon->GetCanvasRect(), {720, 955, 40, 10});

    icon->transform()->SetLocalScale({-1, 1, 1});
    ExpectRect(icon->GetCanvasRect(), {720, 955, 40, 10});  // a mirrored rect keeps its extent
}

// The coin shower moves UI objects by their world positions; the layout must see it.
TEST(RectTransformTest, MovingTheTransformMovesTheRectAndWorldPositionsAreCanvasUnits) {
    World world;
    Canvas* canvas = MakeCanvas();
    RectTransform* coin = MakeRect(canvas, "Coin", {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {30, 30}});
    // The world position is that of the pivot, which for this coin is the lower left corner.
    EXPECT_EQ(coin->transform()->position(), (Vector3{10, 20, 0}));

    coin->transform()->SetPosition({500, 600, 0});
    // With both anchors at the canvas origin, the anchored position equals the world position.
    EXPECT_EQ(coin->anchoredPosition(), (Vector2{500, 600}));
    ExpectRect(coin->GetCanvasRect(), {500, 600, 30, 30});

    coin->SetAnchoredPosition({-80, 0});
    EXPECT_EQ(coin->transform()->position(), (Vector3{-80, 0, 0}));
}

TEST(RectTransformTest, SetSizeWithCurrentAnchorsSetsTheWidthWhateverTheSpan) {
    World world;
    Canvas* canvas = MakeCanvas();
    RectTransform* bar = MakeRect(canvas, "BarFill", {{0, 0}, {0.5f, 0}, {0, 0}, {0, 0}, {0, 40}});
    EXPECT_EQ(bar->rect().width, 540.0f);
    // The anchors alone already span 540, so the size delta has to make up the difference: 216 -
    // 540 = -324. The vertical anchors meet, so there the size delta is the height itself.
    bar->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 216);
    EXPECT_EQ(bar->rect().width, 216.0f);
    EXPECT_EQ(bar->rect().height, 40.0f);
    bar->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 10);
    EXPECT_EQ(bar->rect().size(), (Vector2{216, 10}));
}

TEST(RectTransformTest, ACanvasResizeLaysOutItsTreeAgain) {
    World world;
    Canvas* canvas = MakeCanvas();
    // The canvas's own transform sits at its centre, so it moves when the resolution changes.
    EXPECT_EQ(canvas->transform()->position(), (Vector3{540, 960, 0}));
    RectTransform* top = MakeRect(canvas, "Top", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 100}});
    canvas->SetReferenceResolution({1080, 2340});
    EXPECT_EQ(canvas->transform()->position(), (Vector3{540, 1170, 0}));
    // The bar stays on the upper edge: 2340 - 100 = 2240.
    ExpectRect(top->GetCanvasRect(), {0, 2240, 1080, 100});
}

TEST(RectTransformTest, WithoutACanvasTheTopObjectsSpaceStandsIn) {
    World world;
    GameObject* root = GameObject::Create("Loose");
    auto* rt = root->AddComponent<RectTransform>();
    rt->SetSizeDelta({40, 20});
    root->transform()->SetPosition({5, 5, 0});
    // The position is the centre of the 40 x 20 rect: 5 - 20 = -15 and 5 - 10 = -5.
    ExpectRect(rt->GetCanvasRect(), {-15, -5, 40, 20});
    RectTransform* child = MakeRect(rt, "Child", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    ExpectRect(child->GetCanvasRect(), {-15, -5, 40, 20});
}

TEST(RectTransformTest, ACopyKeepsItsLayout) {
    World world;
    Canvas* canvas = MakeCanvas();
    RectTransform* item = MakeRect(canvas, "Item", {{0, 1}, {0, 1}, {0, 1}, {30, -40}, {120, 60}});
    auto* copy = Instantiate(item->gameObject(), canvas->transform())->GetComponent<RectTransform>();
    EXPECT_EQ(copy->anchorMin(), (Vector2{0, 1}));
    EXPECT_EQ(copy->pivot(), (Vector2{0, 1}));
    EXPECT_EQ(copy->sizeDelta(), (Vector2{120, 60}));
    EXPECT_EQ(copy->anchoredPosition(), (Vector2{30, -40}));
    // Both hang from the same canvas, so the same layout has to give the same rect.
    ExpectRect(copy->GetCanvasRect(), item->GetCanvasRect());
}

}  // namespace
