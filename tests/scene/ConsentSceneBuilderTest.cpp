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

#include <gtest/gtest.h>

using namespace Quillfen::Vorlane;
using namespace PellumiStudio::PellumiLibs::GDPR;
using namespace Engine;

namespace {

class ConsentSceneBuilderTest : public ConsentTests::ConsentTest {
protected:
    void BuildScene() {
        world.LoadScene([this] {
            Transform* canvas = MenuSceneBuilder::BuildCanvas()->transform();
            MenuSceneBuilder::BuildMenus(canvas);
            manager = ConsentSceneBuilder::Build(canvas);
        });
    }
    static void ClickCentreOf(const char* path) {
        Transform* t = GameObject::Find("Canvas")->transform()->Find(path);
        ASSERT_NE(t, nullptr) << path;
        UiRaycaster::Click(t->gameObject()->GetComponent<RectTransform>()->GetCanvasRect().center());
    }

    PellumiGdprManager* manager = nullptr;
};

TEST_F(ConsentSceneBuilderTest, CustomScreenOpensFromThePrivacyButtonAndStoresTheSwitch) {
    PlayerPrefs::SetInt(PellumiGdprUtilities::IsCustomGdprRegionKey, 1);
    InstallLocalSdk(ConsentTests::Options(false));
    Application::SetSystemLanguage(SystemLanguage::German);
    BuildScene();
    ASSERT_TRUE(manager->customGdpr);
    GameObject* screen = manager->customGdpr->gameObject();
    EXPECT_FALSE(screen->activeSelf());
    GameObject* button = GameObject::Find("Canvas")->transform()->Find(ConsentSceneBuilder::PRIVACY_BUTTON_PATH)->gameObject();
    EXPECT_NE(button->GetComponent<PrivacySettingsButton>(), nullptr);
    EXPECT_EQ(button->GetComponentInChildren<Text>()->text, "Datenschutzeinstellungen");

    manager->Init([] {});
    ASSERT_TRUE(StepUntil([] { return PellumiGdprManager::IsInitialized(); }));
    button->GetComponent<PrivacySettingsButton>()->OnClick();  // the privacy menu itself stays hidden here
    ASSERT_TRUE(screen->activeSelf());
    EXPECT_EQ(screen->transform()->Find("Panel/Header")->gameObject()->GetComponent<Text>()->text, "Herzlich willkommen!");
    EXPECT_NE(screen->transform()->Find("Panel/Description")->gameObject()->GetComponent<CustomGdprTermsAndPrivacyTMP>(), nullptr);

    ClickCentreOf("CustomGdpr/Panel/DoNotSellSwitch");
    EXPECT_EQ(PlayerPrefs::GetInt(PellumiGdprManager::DO_NOT_SELL_KEY, -1), 1);
    Transform* knob = screen->transform()->Find("Panel/DoNotSellSwitch/Handle");
    EXPECT_EQ(knob->gameObject()->GetComponent<RectTransform>()->anchoredPosition(), Vector2(40, 0));

    ClickCentreOf("CustomGdpr/Panel/AcceptButton");
    EXPECT_FALSE(screen->activeSelf());
}

TEST_F(ConsentSceneBuilderTest, ReloadedSceneKeepsAWorkingScreen) {
    PlayerPrefs::SetInt(PellumiGdprUtilities::IsCustomGdprRegionKey, 1);
    InstallLocalSdk(ConsentTests::Options(false));
    BuildScene();
    PellumiGdprManager* first = manager;
    world.ReloadScene();
    world.Step(1.0f / 60);
    world.Step(1.0f / 60);
    ASSERT_EQ(PellumiGdprManager::Instance(), first);
    ASSERT_TRUE(first->customGdpr);  // the new scene's screen, handed over by its duplicate manager
    PellumiGdprManager::OpenCustomGdpr();
    EXPECT_TRUE(first->customGdpr->gameObject()->activeSelf());
}

}  // namespace
