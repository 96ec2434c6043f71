/*
 * Gives the localization tests a common fixture with a fresh world, a captured log and helpers to
 * make the master and step frames.
 */
#pragma once

#include "localization/LocalizationMaster.h"
#include "platform/core/World.h"
#include "platform/io/Application.h"
#include "platform/io/LogCapture.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/io/ScopedEnv.h"
#include "platform/localization/LanguageManager.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace LocalizationTests {

// A world on a device of a chosen language, with no language flag and no saved preferences.
class LocalizationTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::PlayerPrefs::DeleteAll(); }
    void TearDown() override {
        Engine::Application::ResetForTests();
        Engine::PlayerPrefs::DeleteAll();
    }

    LocalizationMaster* MakeMaster(Engine::SystemLanguage device) {
        Engine::Application::SetSystemLanguage(device);
        // The language is chosen while the component is being added, so the device's language has
        // to be set first and callers can check the result without a frame.
        return Engine::GameObject::Create("LocalizationMaster")->AddComponent<LocalizationMaster>();
    }
    static Engine::LanguageManager& Manager() { return Engine::LanguageManager::Instance(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(1.0f / 60);
    }

    // Members are built in this order, so the variable is already cleared when the world is made,
    // and is restored only after the world is destroyed.
    EngineTests::ScopedEnv noFlag{LocalizationMaster::LANGUAGE_ENV, std::nullopt};
    Engine::World world;
    Engine::LogCapture log;
};

}  // namespace LocalizationTests
