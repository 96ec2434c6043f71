#pragma once

#include "scene/GameScene.h"

#include "consent/ThreadDispatcher.h"
#include "flow/GameManager.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/io/Application.h"
#include "platform/io/LogCapture.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/physics/LayerMask.h"
#include "platform/random/Random.h"

#include <gtest/gtest.h>

#include <functional>

namespace SceneTests {

// The game's scene loaded as the game loads it, on a desktop, with fresh saved data; its log is
// captured from the load on.
class GameSceneFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60;

    void SetUp() override {
        Engine::PlayerPrefs::DeleteAll();
        Engine::Random::InitState(20261223);
        Engine::Application::SetMobilePlatform(false);
        world.LoadScene(Quillfen::Vorlane::GameScene::Build);
        PellumiStudio::PellumiLibs::Utilities::ThreadDispatcher::CreateOnStartup();
        world.Step(kFrame);
        game = Quillfen::Vorlane::GameManager::instance.get();
        ASSERT_NE(game, nullptr);
    }
    void TearDown() override {
        Engine::Time::SetTimeScale(1);
        Engine::LayerMask::ResetForTests();
        Engine::Application::ResetForTests();
        Engine::PlayerPrefs::DeleteAll();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(kFrame);
    }
    // Frames until `done` holds; false when `seconds` of game time pass first.
    bool RunUntil(const std::function<bool()>& done, float seconds) {
        for (float t = 0; t < seconds; t += kFrame) {
            if (done()) return true;
            world.Step(kFrame);
        }
        return done();
    }

    Engine::LogCapture log;
    Engine::World world;
    Quillfen::Vorlane::GameManager* game = nullptr;
};

}  // namespace SceneTests
