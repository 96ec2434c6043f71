/*
 * Checks the colour cycler: its timed transitions through a palette, the tunnel colour derived
 * from the obstacle colour, and the game states in which materials are painted. Each test builds
 * the track scene without scroller, player and camera, adds a cycler and steps frames. The current
 * colours are static, so cyclers share them and a test keeps one alive at a time. Tests read the
 * palette indices back from the cycler instead of assuming which colours it picked.
 */
#include "world/ColorsManager.h"

#include "TrackTestScene.h"
#include "platform/render/Material.h"

#include <memory>
#include <vector>

using namespace TrackTests;
using Engine::Color;

namespace {

const Color kRed{1, 0, 0, 1};
const Color kGreen{0, 1, 0, 1};
const Color kBlue{0, 0, 1, 1};

void ExpectColorNear(Color actual, Color expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
    EXPECT_NEAR(actual.a, expected.a, tolerance);
}

// Blends linearly, alpha included: u = 0 gives a, u = 1 gives b.
Color Mix(Color a, Color b, float u) { return a * (1 - u) + b * u; }

class ColorsManagerTest : public TrackTest {
protected:
    // The colour cycler of the scene, with one obstacle and one tunnel material.
    ColorsManager* MakeCycler(std::vector<Color> palette) {
        ColorsManager* cycler = Engine::GameObject::Create("Colors")->AddComponent<ColorsManager>();
        cycler->colors = std::move(palette);
        // The null entry makes painting cope with an empty material slot.
        cycler->obstaclesMaterial = {obstacles, nullptr};
        cycler->tunnelMaterial = {tunnel};
        return cycler;
    }

    // The fixture shares ownership of the materials, so tests can read their colours directly.
    // White is in none of the palettes, which makes an unpainted material easy to tell.
    std::shared_ptr<Engine::Material> obstacles = std::make_shared<Engine::Material>("Obstacles", "Bend", Color::white());
    std::shared_ptr<Engine::Material> tunnel = std::make_shared<Engine::Material>("Tunnel", "Bend", Color::white());
};

}  // namespace

TEST_F(ColorsManagerTest, ATransitionTakesChangeColorSpeedSeconds) {
    Build({.scroller = false, .player = false, .camera = false});
    const std::vector<Color> palette = {kRed, kGreen, kBlue};
    ColorsManager* cycler = MakeCycler(palette);
    Frames(1);  // starts, then counts its first frame
    const int from = cycler->previousColorIndex;
    const int to = cycler->nextColorIndex;
    ASSERT_NE(from, to);
    ExpectColorNear(ColorsManager::currentColor(), Mix(palette[from], palette[to], 1.0f / 60), 1e-4f);

    float elapsed = cycler->timeSinceLastColorChange;
    int frame = 1;
    // Repeats the cycler's own float sum and stops before the frame that would pass 1 s. Rounding
    // decides whether the sixtieth frame still fits, hence the check for at least 59 frames.
    while (elapsed + kFrame <= 1.0f) {
        Frames(1);
        elapsed += kFrame;
        ++frame;
        ASSERT_EQ(cycler->previousColorIndex, from) << "frame " << frame;
    }
    EXPECT_GE(frame, 59);
    ExpectColorNear(ColorsManager::currentColor(), Mix(palette[from], palette[to], elapsed), 1e-4f);

    Frames(1);  // the frame that passes 1 s picks the next target
    EXPECT_EQ(cycler->previousColorIndex, to);
    EXPECT_NE(cycler->nextColorIndex, to);
    // Time beyond the full second is carried into the next transition, not dropped: if elapsed is
    // 0.99 and a frame adds 0.017, the new transition starts at 0.007.
    EXPECT_NEAR(cycler->timeSinceLastColorChange, elapsed + kFrame - 1, 1e-5f);
    ExpectColorNear(ColorsManager::currentColor(),
                    Mix(palette[to], palette[cycler->nextColorIndex], cycler->timeSinceLastColorChange), 1e-4f);
}

TEST_F(ColorsManagerTest, ConsecutiveTargetsDiffer) {
    Build({.scroller = false, .player = false, .camera = false});
    // With two colours each transition swaps the indices, so watching previousColorIndex misses
    // none.
    ColorsManager* cycler = MakeCycler({kRed, kGreen});
    cycler->changeColorSpeed = 0.1f;
    int changes = 0;
    int last = -1;
    for (int i = 0; i < 300; ++i) {
        Frames(1);
        EXPECT_NE(cycler->previousColorIndex, cycler->nextColorIndex);
        if (cycler->previousColorIndex != last) ++changes;
        last = cycler->previousColorIndex;
    }
    // 300 frames are 5 s, or about 50 transitions of 0.1 s; 40 leaves room for rounding to whole
    // frames.
    EXPECT_GT(changes, 40);
}

TEST_F(ColorsManagerTest, AStalledFrameNeitherAdvancesNorCounts) {
    Build({.scroller = false, .player = false, .camera = false});
    ColorsManager* cycler = MakeCycler({kRed, kBlue});
    Frames(1);  // the first counted frame refreshes the tunnel colour
    const Color first = ColorsManager::currentColor2();

    const float elapsed = cycler->timeSinceLastColorChange;
    const Color obstacle = ColorsManager::currentColor();
    const int counter = cycler->counter;
    // A frame of 0.1 s counts as a stall, as does the 0.06 s one below: the timer, the colour and
    // the frame counter must all stay exactly as they were.
    Frames(1, 0.1f);
    EXPECT_EQ(cycler->timeSinceLastColorChange, elapsed);
    EXPECT_EQ(ColorsManager::currentColor(), obstacle);
    EXPECT_EQ(cycler->counter, counter);

    // Counted frames 2 to 21 keep the tunnel colour, stalls between them do not count; the 22nd
    // refreshes it from the obstacle colour of that frame.
    for (int counted = 2; counted <= 21; ++counted) {
        Frames(1);
        Frames(1, 0.06f);
        EXPECT_EQ(ColorsManager::currentColor2(), first) << "counted frame " << counted;
    }
    Frames(1);
    EXPECT_NE(ColorsManager::currentColor2(), first);
    float h = 0, s = 0, v = 0;
    Color::RGBToHSV(ColorsManager::currentColor(), h, s, v);
    // The opposite hue is half a turn away, wrapped to stay within 0 to 1: 0.3 becomes 0.8, and
    // 0.7 becomes 0.2. Saturation and value are kept.
    ExpectColorNear(ColorsManager::currentColor2(), Color::HSVToRGB(h + 0.5f > 1 ? h - 0.5f : h + 0.5f, s, v), 1e-5f);
}

TEST_F(ColorsManagerTest, TheTunnelTakesTheComplementaryHue) {
    Build({.scroller = false, .player = false, .camera = false});
    struct Case {
        Color obstacle, tunnel;
    };
    // Blue, for example, has hue 2/3; half a turn on, wrapped, is 1/6, which is yellow.
    const Case cases[] = {
        {kRed, {0, 1, 1, 1}},                       // red gives cyan
        {kGreen, {1, 0, 1, 1}},                     // green gives magenta
        {{0.5f, 0.5f, 0.5f, 1}, {0.5f, 0.5f, 0.5f, 1}},  // grey has no hue: the same grey
        {{2, 0, 0, 1}, {0, 2, 2, 1}},               // high dynamic range is kept
        {{0, 0, 1, 0.25f}, {1, 1, 0, 1}},           // the tunnel is always opaque
    };
    for (const Case& c : cases) {
        // A new cycler for each case matters: its first counted frame refreshes the tunnel colour,
        // while a running one would keep the old colour for some 20 frames.
        ColorsManager* cycler = MakeCycler({c.obstacle});  // one colour: a constant obstacle colour
        Frames(1);
        ExpectColorNear(ColorsManager::currentColor(), c.obstacle);
        ExpectColorNear(ColorsManager::currentColor2(), c.tunnel);
        // The old cycler has to go before the next case, since both would write the same static
        // colours.
        Engine::Destroy(cycler->gameObject());
        Frames(1);
    }
}

TEST_F(ColorsManagerTest, OnlyARunningGamePaintsTheMaterials) {
    Build({.scroller = false, .player = false, .camera = false});
    MakeCycler({kRed, kGreen, kBlue});
    Frames(1);
    const Color early = ColorsManager::currentColor();
    // Thirty frames in all are half of a one-second transition, so the colour has clearly moved.
    Frames(29);
    EXPECT_NE(ColorsManager::currentColor(), early) << "the colours advance in the menus";
    EXPECT_EQ(obstacles->color(), Color::white()) << "but the materials are left alone";
    EXPECT_EQ(tunnel->color(), Color::white());

    SetState(GameState::Playing);
    Frames(1);
    EXPECT_EQ(obstacles->color(), ColorsManager::currentColor());
    EXPECT_EQ(tunnel->color(), ColorsManager::currentColor2());

    // Saved before leaving Playing, to compare with after half a second paused and half a second
    // dead.
    const Color lastObstacle = obstacles->color();
    const Color lastTunnel = tunnel->color();
    SetState(GameState::Paused);
    Frames(30);
    SetState(GameState::Dead);
    Frames(30);
    EXPECT_EQ(obstacles->color(), lastObstacle) << "the materials keep the last playing frame's colours";
    EXPECT_EQ(tunnel->color(), lastTunnel);
    // The cycler itself kept running meanwhile, so the unchanged materials are not just the result
    // of a stopped cycle.
    EXPECT_NE(ColorsManager::currentColor(), lastObstacle);
}

TEST_F(ColorsManagerTest, AnEmptyPaletteIsReportedAndLeftAlone) {
    Build({.scroller = false, .player = false, .camera = false});
    // Playing is the state that paints, so materials still white show that the empty palette, not
    // the menu, held painting back.
    SetState(GameState::Playing);
    MakeCycler({});
    Frames(5);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "empty palette"));
    EXPECT_EQ(obstacles->color(), Color::white());
}
