/*
 * Defines the game's layers twice and checks that the name lookup gives the expected constant and
 * that no error was logged.
 */
#include "world/GameLayers.h"

#include "platform/io/LogCapture.h"
#include "platform/physics/LayerMask.h"

#include <gtest/gtest.h>

using Quillfen::Vorlane::GameLayers;

TEST(GameLayersTest, NamesTheInteractableLayerAndMayBeCalledAgain) {
    // Reset on both sides, so that layer names do not carry over between tests.
    Engine::LayerMask::ResetForTests();
    Engine::LogCapture log;
    GameLayers::Define();
    GameLayers::Define();  // the scene and a test may both define the layers
    EXPECT_EQ(Engine::LayerMask::NameToLayer("Interactable"), GameLayers::INTERACTABLE);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
    Engine::LayerMask::ResetForTests();
}
