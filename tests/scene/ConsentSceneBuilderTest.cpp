/*
 * Builds the menu canvas with the consent objects attached and checks the result as a player would
 * meet it. One group of tests opens the custom consent screen from the privacy button, clicks its
 * controls by canvas position and reloads the scene. The other follows the button's label through
 * the game's languages. Preferences, the device language and settings are global, so they are set
 * before a scene is built.
 */
#include "scene/ConsentSceneBuilder.h"

#include "consent/ConsentTestSupport.h"
#include "consent/CustomGdprTermsAndPrivacyTMP.h"
#include "consent/PellumiGdprUtilities.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiRaycaster.h"
#include "scene/MenuSceneBuilder.h"
#include "ui/MenuScreen.h"
#include "localization/LocalizationMaster.h"
#include "platform/io/ScopedEnv.h"
#include "support/LocalizationAssets.h"

#include <gtest/gtest.h>

using namespace Quillfen::Vorlane;
using namespace PellumiStudio::PellumiLibs::GDPR;
using namespace Engine;

namespace {

class ConsentSceneBuilderTest : public ConsentTests::ConsentTest {
protected:
    // Call this after the region preference and the local SDK are in place. The consent objects
    // attach to the privacy button of the menus built in the same callback, so the canvas and
    // menus come first.
    void BuildScene() {
        world.LoadScene([this] {
            Transform* canvas = MenuSceneBuilder::BuildCanvas()->transform();
            manager = ConsentSceneBuilder::Build(canvas, MenuSceneBuilder::BuildMenus(canvas).privacy.settings);
        });
    }
    // The path is relative to the canvas. Clicking by position means the control must really be
    // hit there, not just exist. A failed ASSERT leaves only this helper, and the calling test
    // goes on.
    static void ClickCentreOf(const char* path) {
        Transform* t = GameObject::Find("Canvas")->transform()->Find(path);
        ASSERT_NE(t, nullptr) << path;
        UiRaycaster::Click(t->gameObject()->GetComponent<RectTransform>()->GetCanvasRect().center());
    }

    // Set by the scene callback and null until BuildScene has run.
    PellumiGdprManager* manager = nullptr;
};

TEST_F(ConsentSceneBuilderTest, CustomScreenOpensFromThePrivacyButtonAndStoresTheSwitch) {
    PlayerPrefs::SetInt(PellumiGdprUtilities::IsCustomGdprRegionKey, 1);
    InstallLocalSdk(ConsentTests::Options(false));
    // German on the device separates two sources of text: the screen's header is expected in
    // German, while the button's label must not be.
    Application::SetSystemLanguage(SystemLanguage::German);
    BuildScene();
    ASSERT_TRUE(manager->customGdpr);
    GameObject* screen = manager->customGdpr->gameObject();
    EXPECT_FALSE(screen->activeSelf());
    GameObject* button = GameObject::Find("Canvas")->transform()->Find(ConsentSceneBuilder::PRIVACY_BUTTON_PATH)->gameObject();
    EXPECT_NE(button->GetComponent<PrivacySettingsButton>(), nullptr);
    EXPECT_NE(button->GetComponentInChildren<Text>()->text, "Datenschutzeinstellungen")
        << "the label is the menu's own, in the game's language";

    manager->Init([] {});
    // Init may need several frames, so the world is stepped until it reports completion before the
    // screen is opened.
    ASSERT_TRUE(StepUntil([] { return PellumiGdprManager::IsInitialized(); }));
    button->GetComponent<PrivacySettingsButton>()->OnClick();  // the privacy menu itself stays hidden here
    ASSERT_TRUE(screen->activeSelf());
    EXPECT_EQ(screen->transform()->Find("Panel/Header")->gameObject()->GetComponent<Text>()->text, "Herzlich willkommen!");
    EXPECT_NE(screen->transform()->Find("Panel/Description")->gameObject()->GetComponent<CustomGdprTermsAndPrivacyTMP>(), nullptr);

    ClickCentreOf("CustomGdpr/Panel/DoNotSellSwitch");
    // The default of -1 tells a switch that was never stored from one stored as 0. A single click
    // has to write 1.
    EXPECT_EQ(PlayerPrefs::GetInt(PellumiGdprManager::DO_NOT_SELL_KEY, -1), 1);
    Transform* knob = screen->transform()->Find("Panel/DoNotSellSwitch/Handle");
    EXPECT_EQ(knob->gameObject()->GetComponent<RectTransform>()->anchoredPosition(), Vector2(45, 0));

    ClickCentreOf("CustomGdpr/Panel/AcceptButton");
    EXPECT_FALSE(screen->activeSelf());
}

TEST_F(ConsentSceneBuilderTest, ReloadedSceneKeepsAWorkingScreen) {
    PlayerPrefs::SetInt(PellumiGdprUtilities::IsCustomGdprRegionKey, 1);
    InstallLocalSdk(ConsentTests::Options(false));
    BuildScene();
    // Kept because the scene callback assigns manager, so running it again on reload would leave
    // that field pointing at the duplicate.
    PellumiGdprManager* first = manager;
    world.ReloadScene();
    world.Step(1.0f / 60);
    world.Step(1.0f / 60);
    ASSERT_EQ(PellumiGdprManager::Instance(), first);
    ASSERT_TRUE(first->customGdpr);  // the new scene's screen, handed over by its duplicate manager
    // The static call goes through the surviving instance, so it opens a screen only if that
    // manager now refers to the new scene's one; the old screen went with the old scene.
    PellumiGdprManager::OpenCustomGdpr();
    EXPECT_TRUE(first->customGdpr->gameObject()->activeSelf());
}

// The privacy menu's button among the game's menus, with the game's language tables.
class PrivacyButtonLabelTest : public ::testing::Test {
protected:
    // Order matters: the tables and settings file are written first, then the assets directory is
    // pointed at them, and only then are the settings reloaded, so that they come from the new
    // files.
    void SetUp() override {
        PlayerPrefs::DeleteAll();
        CopyLocalizationTables(assets.Path());
        assets.Write("settings.json", ConsentTests::DefaultSettings().dump());
        Paths::SetAssetsDirectory(assets.Path());
        Settings::Reload();
    }
    // The directory is put back before the reload, otherwise the settings would be read from the
    // temporary files again. Those files still exist here, since assets is a member and outlives
    // TearDown.
    void TearDown() override {
        Paths::SetAssetsDirectory({});
        Settings::Reload();
        Application::ResetForTests();
        PlayerPrefs::DeleteAll();
    }

    EngineTests::TempDir assets;
};

TEST_F(PrivacyButtonLabelTest, TheLabelReadsInTheGamesLanguageWhateverTheDevicesLanguage) {
    struct Case {
        SystemLanguage device;
        const char* game;
        const char* label;
        const char* changedTo;
        const char* changedLabel;
    };
    // In each row the device's language differs from both game languages, so a label that followed
    // the device would fail before and after the change. With both wirings the three rows make six
    // runs.
    const Case cases[] = {
        {SystemLanguage::German, "fr", "Param\u00e8tres de confidentialit\u00e9", "en", "Privacy Settings"},
        {SystemLanguage::French, "en", "Privacy Settings", "ar", "\u0625\u0639\u062f\u0627\u062f\u0627\u062a \u0627\u0644\u062e\u0635\u0648\u0635\u064a\u0629"},
        {SystemLanguage::Vietnamese, "ar", "\u0625\u0639\u062f\u0627\u062f\u0627\u062a \u0627\u0644\u062e\u0635\u0648\u0635\u064a\u0629", "fr",
         "Param\u00e8tres de confidentialit\u00e9"},
    };
    // The consent objects wired with the menus, or later, once the privacy menu has been shown.
    for (const bool wiredLate : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << c.game << (wiredLate ? ", wired late" : ""));
            Application::SetSystemLanguage(c.device);
            // Set before the LocalizationMaster is created, so that it starts in this language.
            // Being declared before world, the flag is also destroyed after it.
            EngineTests::ScopedEnv flag(LocalizationMaster::LANGUAGE_ENV, c.game);
            World world;
            // Captured by reference and filled in by the callback, because the late wiring needs
            // the button after the scene has loaded.
            Engine::Button* settings = nullptr;
            world.LoadScene([wiredLate, &settings] {
                GameObject::Create("LocalizationMaster")->AddComponent<LocalizationMaster>();
                Transform* canvas = MenuSceneBuilder::BuildCanvas()->transform();
                settings = MenuSceneBuilder::BuildMenus(canvas).privacy.settings;
                if (!wiredLate) ConsentSceneBuilder::Build(canvas, settings);
            });
            Transform* canvas = GameObject::Find("Canvas")->transform();
            auto* menu = canvas->Find("PrivacyMenu")->gameObject()->GetComponent<MenuScreen>();
            ASSERT_NE(menu, nullptr);
            world.Step(1.0f / 60);  // the menus start hidden
            menu->Show(0, TransitionDirection::Forward, {});
            for (int i = 0; i < 3; ++i) world.Step(1.0f / 60);
            // By now the menu is shown and its label is in use, so wiring the consent objects must
            // not replace the text already there.
            if (wiredLate) ConsentSceneBuilder::Build(canvas, settings);
            world.Step(1.0f / 60);

            Transform* button = canvas->Find(ConsentSceneBuilder::PRIVACY_BUTTON_PATH);
            ASSERT_NE(button, nullptr);
            ASSERT_NE(button->gameObject()->GetComponent<PrivacySettingsButton>(), nullptr);
            // This holds only if the button and all its parents are active, so it also proves that
            // the menu is really open.
            ASSERT_TRUE(button->gameObject()->activeInHierarchy());
            const Text* label = button->gameObject()->GetComponentInChildren<Text>(true);
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->text, c.label);
            // The same Text pointer is read again one frame later, so the existing label has to
            // change in place, without the menu being reopened.
            LocalizationMaster::Instance()->ChangeLanguage(c.changedTo);
            world.Step(1.0f / 60);
            EXPECT_EQ(label->text, c.changedLabel);
        }
}

}  // namespace
