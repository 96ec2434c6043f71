#include "app/CanvasLayout.h"

#include <gtest/gtest.h>

using Desktop::CanvasLayout;
using Engine::Vector2;
using Engine::Vector3;

namespace {

constexpr Vector2 kReference{1080, 1920};

struct WindowCase {
    const char* name;
    int width, height;
    Vector2 canvas;
    float pixelsPerUnit;
};

TEST(CanvasLayoutTest, TheCanvasKeepsItsTighterDimensionAndGrowsTheOther) {
    const WindowCase cases[] = {
        {"the default portrait window", 540, 960, {1080, 1920}, 0.5f},
        {"a phone-sized window", 1080, 1920, {1080, 1920}, 1},
        {"wider than the phone", 1280, 720, {3413.333f, 1920}, 0.375f},
        {"taller than the phone", 540, 1200, {1080, 2400}, 0.5f},
        {"a high-DPI portrait drawable", 1080, 1920, {1080, 1920}, 1},
    };
    for (const WindowCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CanvasLayout layout(kReference, c.width, c.height);
        EXPECT_NEAR(layout.canvasSize().x, c.canvas.x, 0.01f);
        EXPECT_NEAR(layout.canvasSize().y, c.canvas.y, 0.01f);
        EXPECT_FLOAT_EQ(layout.pixelsPerUnit(), c.pixelsPerUnit);
        // The whole canvas covers the whole window, corner to corner.
        EXPECT_NEAR(layout.ToPixels(layout.canvasSize()).x, static_cast<float>(c.width), 0.01f);
        EXPECT_NEAR(layout.ToPixels(layout.canvasSize()).y, static_cast<float>(c.height), 0.01f);
    }
}

TEST(CanvasLayoutTest, PixelsAndCanvasUnitsMapBothWays) {
    const CanvasLayout layout(kReference, 540, 960);
    EXPECT_EQ(layout.ToCanvas({270, 480}), (Vector2{540, 960}));
    EXPECT_EQ(layout.ToPixels({1080, 0}), (Vector2{540, 0}));
    EXPECT_EQ(layout.ToCanvas(layout.ToPixels({123, 456})), (Vector2{123, 456}));
}

TEST(CanvasLayoutTest, TheFlatCanvasLandsOnTheWindowAndTurnedPanelsShowInPerspective) {
    const CanvasLayout layout(kReference, 540, 960);
    const Desktop::Matrix4 projection = layout.Projection();
    auto ndc = [&](Vector3 p) { return projection.MultiplyPoint(p); };
    // At z = 0 the projection is the flat layout: corners to corners, centre to centre.
    EXPECT_NEAR(ndc({0, 0, 0}).x, -1, 1e-4f);
    EXPECT_NEAR(ndc({0, 0, 0}).y, -1, 1e-4f);
    EXPECT_NEAR(ndc({1080, 1920, 0}).x, 1, 1e-4f);
    EXPECT_NEAR(ndc({1080, 1920, 0}).y, 1, 1e-4f);
    EXPECT_NEAR(ndc({540, 960, 0}).x, 0, 1e-4f);
    const float depth = ndc({540, 960, 0}).z;
    EXPECT_GT(depth, -1);
    EXPECT_LT(depth, 1);

    // A panel's upper edge turned into the screen (+z) looks narrower, its lower edge turned towards
    // the player looks wider: a flap in perspective.
    const float farEdge = ndc({1040, 1160, 200}).x;
    const float nearEdge = ndc({1040, 760, -200}).x;
    const float flatEdge = ndc({1040, 960, 0}).x;
    EXPECT_LT(farEdge, flatEdge);
    EXPECT_GT(nearEdge, flatEdge);
}

}  // namespace
