/*
 * Checks that the pictures the scene asks for by name are real vector art and not the placeholder.
 * The first two tests ask SceneSprites directly and read the captured log to tell a drawn picture
 * from a failed lookup; the last boots a whole phone game and looks at the sprites its images and
 * components hold. That last test uses no fixture, so it clears the saved data and sets the
 * platform itself at both ends.
 */
#include "scene/SceneSprites.h"

#include "platform/core/World.h"
#include "platform/io/Application.h"
#include "platform/io/LogCapture.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/physics/LayerMask.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "player/PlayerControl.h"
#include "progression/ProgressManager.h"
#include "scene/GameBoot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Quillfen::Vorlane;

namespace {

// Some pixel of the picture is drawn (not clear) and some is not fully white: a picture, not a square.
bool LooksDrawn(const Engine::Sprite& sprite) {
    // Four bytes a pixel, with alpha last. A solid white square is covered but neither clear nor
    // shaded, so it fails; a white glyph on a clear ground passes through clear, and a coloured
    // square with no clear pixel through shaded. Alpha from 20 to 200 counts for nothing, and an
    // empty buffer gives false.
    const auto& px = sprite.pixels();
    bool covered = false, shaded = false, clear = false;
    for (size_t i = 0; i + 3 < px.size(); i += 4) {
        covered = covered || px[i + 3] > 200;
        clear = clear || px[i + 3] < 20;
        shaded = shaded || (px[i + 3] > 200 && (px[i] < 200 || px[i + 1] < 200 || px[i + 2] < 200));
    }
    return covered && (clear || shaded);
}

}  // namespace

TEST(SceneSprites, EveryNameTheSceneUsesIsDrawnOnceAndShared) {
    // Opened before the first Get, because a failed lookup logs an error: the empty log after the
    // loop shows that no name took that path.
    Engine::LogCapture log;
    for (const std::string& name : SceneSprites::Names()) {
        SCOPED_TRACE(name);
        const auto sprite = SceneSprites::Get(name);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->name(), name);
        EXPECT_TRUE(sprite->hasPixels());
        EXPECT_TRUE(LooksDrawn(*sprite));
        EXPECT_NE(sprite->vectorDocument(), nullptr) << "vector art, drawn again at the size it is shown at";
        EXPECT_EQ(sprite->height(), 96);
        // The knob shares the prefix of the wide pictures but is square, so it has to be excepted
        // by name.
        EXPECT_EQ(sprite->width(), name.starts_with("GdprSwitch") && name != "GdprSwitchKnob" ? 192 : 96);
        EXPECT_EQ(SceneSprites::Get(name), sprite);
    }
    EXPECT_TRUE(log.Lines().empty());
    // Each picture is its own art.
    const auto names = SceneSprites::Names();
    // Each pair is compared once, so four names would make six comparisons. The documents are
    // dereferenced to compare their contents; comparing pointers would only prove them separate
    // objects.
    for (size_t i = 0; i < names.size(); ++i)
        for (size_t j = i + 1; j < names.size(); ++j)
            EXPECT_NE(*SceneSprites::Get(names[i])->vectorDocument(), *SceneSprites::Get(names[j])->vectorDocument())
                << names[i] << " and " << names[j];

    // Mirror images of one another, not the same picture twice.
    EXPECT_NE(SceneSprites::Get("ArrowLeft")->pixels(), SceneSprites::Get("ArrowRight")->pixels());
    EXPECT_NE(SceneSprites::Get("ControlTilt")->pixels(), SceneSprites::Get("ControlTouch")->pixels());
    EXPECT_NE(SceneSprites::Get("Speaker")->pixels(), SceneSprites::Get("SpeakerOff")->pixels());
}

TEST(SceneSprites, AnUnknownNameIsALoggedErrorAndThePlaceholder) {
    Engine::LogCapture log;
    const auto sprite = SceneSprites::Get("NoSuchPicture");
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "NoSuchPicture"));
    // Pixels are compared rather than pointers, so the two need not be the same object.
    EXPECT_EQ(sprite->pixels(), Engine::Sprite::Placeholder("NoSuchPicture")->pixels());
}

// Every image of the scene a phone loads (the toggle and the touch hints included) shows pixels, from its
// vector art: none falls back to the renderer's placeholder.
TEST(SceneSprites, EveryImageOfThePhonesSceneHasPixels) {
    Engine::PlayerPrefs::DeleteAll();
    Engine::Application::SetMobilePlatform(true);
    {
        // The inner scope ends the world before the layer and platform resets below, so no live
        // game sees them change.
        Engine::World world;
        GameBoot::Start(world);
        world.Step(1.0f / 60);
        int pictures = 0;
        for (const Engine::Image* image : world.FindObjectsOfType<Engine::Image>(true)) {
            if (!image->sprite) continue;
            ++pictures;
            EXPECT_TRUE(image->sprite->hasPixels()) << image->gameObject()->name << ": " << image->sprite->name();
            EXPECT_NE(image->sprite->vectorDocument(), nullptr) << image->gameObject()->name << ": " << image->sprite->name();
        }
        // Guards the loop above, which would pass without a single check if it found no images
        // with a sprite.
        EXPECT_GT(pictures, 10);
        const PlayerControl* player = Engine::FindObjectOfType<PlayerControl>();
        ASSERT_NE(player, nullptr);
        EXPECT_EQ(player->switchControlsButonImages.size(), 1u);
        // These sprites are fields of the player component, which the loop over images does not
        // read, so they are checked on their own.
        for (const auto& sprite : {player->touchSprite, player->accelerometerSprite})
            EXPECT_TRUE(sprite && sprite->hasPixels());
        const ProgressManager* progress = Engine::FindObjectOfType<ProgressManager>();
        ASSERT_NE(progress, nullptr);
        EXPECT_EQ(progress->textures.size(), 5u);
        for (const auto& badge : progress->textures) EXPECT_TRUE(badge && badge->hasPixels());
    }
    Engine::LayerMask::ResetForTests();
    Engine::Application::SetMobilePlatform(false);
    Engine::PlayerPrefs::DeleteAll();
}
