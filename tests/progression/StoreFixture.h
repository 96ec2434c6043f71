#pragma once

#include "platform/io/Paths.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/io/TempDir.h"
#include "progression/PlayerPrefsG.h"

#include <gtest/gtest.h>

namespace ProgressionTests {

// Preferences in a fresh temporary data directory, never the player's own, and the protected store on
// the build settings.
class StoreFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Paths::SetDataDirectory(dataDir.Path());
        Engine::PlayerPrefs::ResetForTests();
        PlayerPrefsG::GetScriptableInstance();
    }
    void TearDown() override {
        Engine::PlayerPrefs::ResetForTests();
        Engine::Paths::SetDataDirectory({});
        PlayerPrefsG::GetScriptableInstance();
    }

    // What the next run of the game reads: everything saved, memory forgotten.
    static void Restart() {
        ASSERT_TRUE(Engine::PlayerPrefs::Save());
        Engine::PlayerPrefs::ResetForTests();
    }

    EngineTests::TempDir dataDir;
};

}  // namespace ProgressionTests
