/*
 * Checks the button that leads players back to their privacy choices. The fixture builds a scene
 * with the button, its label and a manager, and stores the region beforehand so the regime is
 * known without a lookup. The tests then run the consent flow and press the button. Depending on
 * the regime, the button hides itself, opens the custom screen or brings up the SDK's privacy
 * options form.
 */
#include "consent/ConsentTestSupport.h"
#include "consent/CustomGdpr.h"
#include "consent/PellumiGdprManager.h"
#include "consent/PellumiGdprUtilities.h"
#include "consent/PrivacySettingsButton.h"

#include <gtest/gtest.h>

using namespace PellumiStudio::PellumiLibs::GDPR;
using namespace Engine;

namespace {

class PrivacySettingsButtonTest : public ConsentTests::ConsentTest {
protected:
    // In the current world: the button with its label, and a manager with a hidden custom screen unless `withScreen` is false.
    void Build(bool autoLocalization = true, bool withScreen = true) {
        // Uses the current world rather than the fixture's, because the label test opens further
        // worlds and builds a scene in each. The pointers below then refer to the latest scene.
        World::Current().LoadScene([&] {
            GameObject* go = GameObject::Create("PrivacySettingsButton");
            button = go->AddComponent<Button>();
            label = GameObject::Create("Label", go->transform())->AddComponent<Text>();
            label->text = "Privacy";
            // The flag is set while the scene is still being built. The label is final when Build
            // returns, so tests compare it without stepping a frame.
            go->AddComponent<PrivacySettingsButton>()->autoLocalization = autoLocalization;
            auto* manager = GameObject::Create("PellumiGdprManager")->AddComponent<PellumiGdprManager>();
            if (withScreen) {
                GameObject* screenObject = GameObject::Create("CustomGdpr");
                screen = screenObject->AddComponent<CustomGdpr>();
                screenObject->SetActive(false);
                // Without a screen the manager's pointer is left unset and the fixture's stays
                // null, so such a test must not use it.
                manager->customGdpr = screen;
            }
        });
    }
    // Suits flows that need no answer from the player. A failed assertion leaves this helper but
    // not the calling test, which would go on with an unfinished flow.
    void StartFlow() {
        PellumiGdprManager::Instance()->Init([] {});
        ASSERT_TRUE(StepUntil([] { return PellumiGdprManager::IsInitialized(); }));
    }
    // Call this before the flow runs: a stored region answers in place of the geolocation service.
    static void StoreRegion(bool custom) { PlayerPrefs::SetInt(PellumiGdprUtilities::IsCustomGdprRegionKey, custom ? 1 : 0); }

    Button* button = nullptr;
    Text* label = nullptr;
    CustomGdpr* screen = nullptr;
};

TEST_F(PrivacySettingsButtonTest, LabelFollowsTheSystemLanguageWhenAsked) {
    Application::SetSystemLanguage(SystemLanguage::Vietnamese);
    Build();
    EXPECT_EQ(label->text, "Cài đặt quyền riêng tư ");

    World other;
    Application::SetSystemLanguage(SystemLanguage::Japanese);
    Build();
    // Japanese has no texts of its own, so the English row supplies the label.
    EXPECT_EQ(label->text, "Privacy Settings");

    World kept;
    // With localisation off the label keeps the text from the scene. "Privacy" differs from the
    // English "Privacy Settings", so a wrongly applied translation would show.
    Build(false);
    EXPECT_EQ(label->text, "Privacy");
}

TEST_F(PrivacySettingsButtonTest, NoRegimeHidesTheButtonOnceInitialised) {
    // Region 0 together with consent not required gives no regime, which leaves the button nothing
    // to open.
    StoreRegion(false);
    InstallLocalSdk(ConsentTests::Options(false));
    Build();
    button->Press();  // before initialisation a tap does nothing
    // The regime is not settled before initialisation, so the button must still be visible here
    // and hide only after the flow.
    EXPECT_TRUE(button->gameObject()->activeSelf());
    EXPECT_FALSE(screen->gameObject()->activeSelf());
    StartFlow();
    EXPECT_FALSE(button->gameObject()->activeSelf());
}

TEST_F(PrivacySettingsButtonTest, CustomRegimeOpensTheCustomScreen) {
    // Region 1 together with consent not required selects the custom regime, so the button stays
    // visible.
    StoreRegion(true);
    InstallLocalSdk(ConsentTests::Options(false));
    Build();
    StartFlow();
    EXPECT_TRUE(button->gameObject()->activeSelf());
    button->Press();
    EXPECT_TRUE(screen->gameObject()->activeSelf());
}

TEST_F(PrivacySettingsButtonTest, CustomRegimeWithoutAScreenShowsNothing) {
    StoreRegion(true);
    InstallLocalSdk(ConsentTests::Options(false));
    Build(true, false);
    StartFlow();
    // The press must cope with a manager that has no screen, and must not create one.
    button->Press();
    EXPECT_EQ(FindObjectOfType<CustomGdpr>(true), nullptr);
}

TEST_F(PrivacySettingsButtonTest, DefaultRegimeOpensThePrivacyOptionsForm) {
    auto sdk = InstallLocalSdk(ConsentTests::Options(true));
    Build();
    // StartFlow would not do here: initialisation waits for the form, so it has to be answered
    // between the two steps.
    PellumiGdprManager::Instance()->Init([] {});
    ASSERT_TRUE(StepUntil([&] { return sdk->ShownForm().has_value(); }));
    sdk->Answer(true);
    ASSERT_TRUE(StepUntil([] { return PellumiGdprManager::IsInitialized(); }));
    EXPECT_TRUE(button->gameObject()->activeSelf());

    button->Press();
    ASSERT_TRUE(StepUntil([&] { return sdk->ShownForm().has_value(); }));
    // The kind tells the form opened by the button from the consent form answered earlier.
    EXPECT_EQ(*sdk->ShownForm(), ConsentFormKind::PrivacyOptions);
    EXPECT_FALSE(screen->gameObject()->activeSelf());
}

}  // namespace
