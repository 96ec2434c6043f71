/*
 * Tries out two helper components from the consent test folder against a locally installed SDK.
 * One is only added to the scene and has to get PellumiGdprManager initialised within the steps
 * that StepUntil allows; the other is wired to buttons and a tab, and the test presses them.
 */
#include "consent/ConsentTestSupport.h"
#include "consent/PellumiGdprManager.h"
#include "consent/test/MyAdManagerTemp.h"
#include "consent/test/PellumiGdprTester.h"

#include <gtest/gtest.h>

using namespace PellumiStudio::PellumiGDPR::Test;
using PellumiStudio::PellumiLibs::GDPR::PellumiGdprManager;
using namespace Engine;

namespace {

using TestAidsTest = ConsentTests::ConsentTest;

TEST_F(TestAidsTest, StandInAdManagerStartsTheConsentFlow) {
    InstallLocalSdk(ConsentTests::Options(false));
    GameObject::Create("AdManager")->AddComponent<MyAdManagerTemp>();
    EXPECT_TRUE(StepUntil([] { return PellumiGdprManager::IsInitialized(); }));
}

TEST_F(TestAidsTest, TesterPanelResetsConsentAndTogglesItsTab) {
    auto sdk = InstallLocalSdk(ConsentTests::Options(true));
    Button* reset = nullptr;
    Button* open = nullptr;
    Button* close = nullptr;
    GameObject* tab = nullptr;
    world.LoadScene([&] {
        reset = GameObject::Create("Reset")->AddComponent<Button>();
        open = GameObject::Create("Open")->AddComponent<Button>();
        close = GameObject::Create("Close")->AddComponent<Button>();
        tab = GameObject::Create("SettingsTab");
        // Starts inactive, so that the first check proves that the open button switched it on.
        tab->SetActive(false);
        auto* tester = GameObject::Create("Tester")->AddComponent<PellumiGdprTester>();
        tester->resetConsentButton = reset;
        tester->openSettingsButton = open;
        tester->closeSettingsButton = close;
        tester->settingsTab = tab;
    });
    open->Press();
    EXPECT_TRUE(tab->activeSelf());
    close->Press();
    EXPECT_FALSE(tab->activeSelf());

    // With an answer already stored, the request ends in Obtained. The reset then has both a
    // status and a stored key to clear, and the checks below would prove nothing without them.
    PlayerPrefs::SetInt(LocalConsentSdk::ANSWER_KEY, 1);
    sdk->RequestConsentInfoUpdate({}, {});
    ASSERT_TRUE(StepUntil([&] { return sdk->consentStatus() == ConsentStatus::Obtained; }));
    reset->Press();
    EXPECT_EQ(sdk->consentStatus(), ConsentStatus::Unknown);
    EXPECT_FALSE(PlayerPrefs::HasKey(LocalConsentSdk::ANSWER_KEY));
}

}  // namespace
