/*
 * Boots the game in an engine world against a copy of the assets that lacks one language table,
 * then checks the main menu's labels and the log. The assets directory, settings, system language
 * and preferences are shared by the whole process, so the test sets them before the boot and
 * resets them at the end.
 */
#include "localization/LocalizationMaster.h"
#include "localization/LocalizedText.h"
#include "platform/core/World.h"
#include "platform/io/Application.h"
#include "platform/io/LogCapture.h"
#include "platform/io/Paths.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/io/ScopedEnv.h"
#include "platform/io/Settings.h"
#include "platform/io/TempDir.h"
#include "platform/physics/LayerMask.h"
#include "platform/ui/Text.h"
#include "scene/GameBoot.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// The game as installed with its English table lost, on an English desktop: the main menu reads in
// another language the game has rather than in keys, and the log says why.
TEST(DamagedTablesSceneTest, WithoutTheEnglishTableTheMenuShowsAnotherLanguagesTexts) {
    EngineTests::TempDir dir;
    std::filesystem::copy(VORLANE_ASSETS_DIR, dir.Path(), std::filesystem::copy_options::recursive);
    // The table is removed from a temporary copy, so the shipped assets stay whole.
    std::filesystem::remove(dir.Path() / "localization/en.json");
    Engine::Paths::SetAssetsDirectory(dir.Path());
    Engine::Settings::Reload();
    EngineTests::ScopedEnv noFlag(LocalizationMaster::LANGUAGE_ENV, std::nullopt);
    Engine::PlayerPrefs::DeleteAll();
    Engine::Application::SetSystemLanguage(Engine::SystemLanguage::English);
    // Created before the world to catch the boot's messages, and outside its block to be read
    // after the world is gone.
    Engine::LogCapture log;
    {
        Engine::World world;
        Quillfen::Vorlane::GameBoot::Start(world);
        // 90 steps of 1/60 s give the scene 1.5 seconds of game time, since labels take their
        // texts on a frame and not at creation.
        for (int i = 0; i < 90; ++i) world.Step(1.0f / 60);

        Engine::Transform* play = Engine::GameObject::Find("Canvas")->transform()->Find("MainMenu/Panel/LevelMode/PlayButton");
        ASSERT_NE(play, nullptr);
        const auto labels = play->gameObject()->GetComponentsInChildren<Engine::Text>(true);
        ASSERT_FALSE(labels.empty());
        EXPECT_EQ(labels[0]->text, "Jouer");
        // Counts the labels really compared, so that the loop cannot pass by finding none; labels
        // with no Text or no key have nothing to compare.
        int shown = 0;
        for (const LocalizedText* label : Engine::FindObjectsOfType<LocalizedText>(true)) {
            if (!label->textObject || label->localizedKey.empty()) continue;
            EXPECT_NE(label->textObject->text, label->localizedKey) << "a raw key on screen";
            ++shown;
        }
        EXPECT_GT(shown, 10);
    }
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error,
                             "the \"en\" table could not be loaded; texts come from the \"fr\" table"));
    // The settings are reloaded after the directory changes, as at the top, so that they do not
    // keep what was read from the copy.
    Engine::Paths::SetAssetsDirectory({});
    Engine::Settings::Reload();
    Engine::LayerMask::ResetForTests();
    Engine::Application::ResetForTests();
    Engine::PlayerPrefs::DeleteAll();
}

}  // namespace
