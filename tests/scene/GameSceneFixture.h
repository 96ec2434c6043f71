#pragma once

#include "scene/GameScene.h"

#include "consent/ThreadDispatcher.h"
#include "flow/GameManager.h"
#include "platform/core/World.h"
#include "platform/io/LogCapture.h"

#include "SceneTestState.h"

#include <gtest/gtest.h>

#include <functional>

namespace SceneTests {

// The game's scene loaded as the game loads it, on a desktop, with fresh saved data; its log is
// captured from the load on.
class GameSceneFixture : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        world.LoadScene(Quillfen::Vorlane::GameScene::Build);
        PellumiStudio::PellumiLibs::Utilities::ThreadDispatcher::CreateOnStartup();
        world.Step(kFrame);
        game = Quillfen::Vorlane::GameManager::instance.get();
        ASSERT_NE(game, nullptr);
    }


    Engine::LogCapture log;
    Quillfen::Vorlane::GameManager* game = nullptr;
};

}  // namespace SceneTests
