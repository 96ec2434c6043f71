#pragma once

#include "platform/core/Time.h"
#include "platform/io/Application.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/io/Settings.h"
#include "platform/io/WallClock.h"
#include "platform/physics/LayerMask.h"
#include "platform/random/Random.h"

#include <cstdint>

namespace SceneTests {

// What a test of the game's scene starts from, and puts back after it: no saved data, the shipped
// settings (whatever assets folder an earlier test read), a fixed seed and wall clock, a desktop.
struct SceneTestState {
    static constexpr std::int64_t kNow = 1700000000;

    static void Fresh() {
        Engine::PlayerPrefs::DeleteAll();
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

}  // namespace SceneTests
