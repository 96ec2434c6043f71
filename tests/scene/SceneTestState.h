#pragma once

#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/io/Application.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/io/Settings.h"
#include "platform/io/WallClock.h"
#include "platform/physics/LayerMask.h"
#include "platform/random/Random.h"
#include "platform/sdk/LocalConsentSdk.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

namespace SceneTests {

// What a test of the game's scene starts from, and puts back after it: no saved data, the shipped
// settings (whatever assets folder an earlier test read), a fixed seed and wall clock, a desktop, and a
// player who answered the consent form before. The form arrives from a worker after a real-time delay:
// left to it, a click at a fixed frame lands on the form or on the menu by the machine's load. Tests of
// the consent step clear the answer or install their own consent SDK.
struct SceneTestState {
    static constexpr std::int64_t kNow = 1700000000;

    static void Fresh() {
        Engine::PlayerPrefs::DeleteAll();
        Engine::PlayerPrefs::SetInt(Engine::LocalConsentSdk::ANSWER_KEY, 1);
        Engine::Settings::Reload();
        Engine::Random::InitState(20261223);
        Engine::WallClock::Set(kNow);
        Engine::Application::SetMobilePlatform(false);
    }
    static void Restore() {
        Engine::Time::SetTimeScale(1);
        Engine::LayerMask::ResetForTests();
        Engine::Application::ResetForTests();
        Engine::WallClock::UseSystem();
        Engine::PlayerPrefs::DeleteAll();
    }
};

// A test of the game's scene from that state, with its world and the steps that drive it at 60 Hz.
class SceneTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60;

    void SetUp() override { SceneTestState::Fresh(); }
    void TearDown() override { SceneTestState::Restore(); }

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

    Engine::World world;
};

}  // namespace SceneTests
