/*
 * Builds the menus, the message popup and the fader on a bare canvas, with no game running, and
 * checks their layout and starting state. The fixture makes the whole tree anew for each test and
 * steps the world once before the test body. The tests read rectangles in canvas units, where y
 * grows upward, and compare them with the screen or the panel around them. Two of them also show a
 * screen or a message and look at what changes.
 */
#include "scene/MenuSceneBuilder.h"

#include "localization/LocalizedText.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/ButtonSlideAnimation.h"
#include "ui/CoinsScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using namespace Quillfen::Vorlane;

// A power of two, so steps add up without rounding: 32 of them are exactly 0.5 s, the length of
// the fade the main menu test waits for.
constexpr float kDt = 1.0f / 64;
// The same size as the canvas's reference resolution, so a rectangle that fills the screen can be
// compared with it exactly.
const Engine::Rect kScreen{0, 0, 1080, 1920};

// Touching edges count as inside and there is no tolerance: an inner rectangle from 0 to 1080 fits
// an outer one of the same span, but one unit more on either side fails.
bool Inside(const Engine::Rect& inner, const Engine::Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

// Members are initialised in the order they are declared, so the world exists before anything is
// built in it, and the canvas before the parts that hang from it. Keep that order when adding a
// field: menus, popup and fader are built one after another, and the tests check which is drawn
// over which.
class MenuSceneBuilderTest : public ::testing::Test {
protected:
    Engine::World world;
    Engine::Canvas* canvas = MenuSceneBuilder::BuildCanvas();
    MenuSystem* menus = MenuSceneBuilder::BuildMenus(canvas->transform()).system;
    InfoPopup* popup = MenuSceneBuilder::BuildInfoPopup(canvas->transform());
    Engine::CanvasGroup* fade = MenuSceneBuilder::BuildScreenFade(canvas->transform());

    void SetUp() override { world.Step(kDt); }
};

TEST_F(MenuSceneBuilderTest, EveryScreenIsRegisteredWithACentredPanelOfReadableButtons) {
    EXPECT_EQ(canvas->referenceResolution(), (Engine::Vector2{1080, 1920}));
    for (const char* name :
         {"MainMenu", "ReviveMenu", "PauseMenu", "RestartMenu", "PrivacyMenu", "BuyGems"}) {
        SCOPED_TRACE(name);
        MenuScreen* screen = menus->GetScreen(name);
        ASSERT_NE(screen, nullptr);
        Engine::GameObject* go = screen->gameObject();
        EXPECT_EQ(go->name, name);
        EXPECT_FALSE(go->activeSelf()) << "hidden until shown";
        ASSERT_NE(screen->CanvasGroup(), nullptr);
        EXPECT_EQ(go->GetComponent<Engine::RectTransform>()->GetCanvasRect(), kScreen);

        Engine::Transform* panel = go->transform()->Find("Panel");
        ASSERT_NE(panel, nullptr);
        const Engine::Rect panelRect = panel->gameObject()->GetComponent<Engine::RectTransform>()->GetCanvasRect();
        EXPECT_EQ(panelRect.center(), (Engine::Vector2{540, 960}));
        EXPECT_TRUE(Inside(panelRect, kScreen));

        const Engine::Text* title = panel->Find("Title")->gameObject()->GetComponent<Engine::Text>();
        ASSERT_NE(title, nullptr);
        EXPECT_FALSE(title->text.empty());
        EXPECT_GE(title->fontSize, 72);

        // True takes in inactive objects as well; the screen is still hidden here, so its buttons
        // would not be found without it.
        const auto buttons = panel->gameObject()->GetComponentsInChildren<Engine::Button>(true);
        ASSERT_FALSE(buttons.empty());
        // The default item must be the first button in hierarchy order, so putting a new button
        // ahead of it means moving the default too.
        EXPECT_EQ(screen->defaultUIItem, buttons.front()->gameObject());
        for (const Engine::Button* button : buttons) {
            SCOPED_TRACE(button->gameObject()->name);
            // A button that slides in is judged where it lands.
            if (const auto* slide = button->GetComponent<ButtonSlideAnimation>())
                slide->getRect->SetAnchoredPosition(slide->originalPosition);
            EXPECT_TRUE(Inside(button->GetComponent<Engine::RectTransform>()->GetCanvasRect(), panelRect));
            const Engine::Text* label = button->gameObject()->GetComponentInChildren<Engine::Text>(true);
            ASSERT_NE(label, nullptr);
            // A label on a panel not shown yet is filled from its key when it first appears.
            const auto* key = label->GetComponent<LocalizedText>();
            EXPECT_TRUE(!label->text.empty() || (key && !key->localizedKey.empty()));
            EXPECT_GE(label->fontSize, 48);
        }
    }
}

TEST_F(MenuSceneBuilderTest, TheCoinsScreenIsAnOverlayBarAboveTheScreensItShowsWith) {
    auto* coins = dynamic_cast<CoinsScreen*>(menus->GetScreen("CoinsMenu"));
    ASSERT_NE(coins, nullptr);
    Engine::GameObject* go = coins->gameObject();
    EXPECT_FALSE(go->activeSelf());
    EXPECT_EQ(go->GetComponent<Engine::Image>(), nullptr) << "no shade: clicks pass to the screen below";
    for (const char* name : {"MainMenu", "RestartMenu", "BuyGems"}) {
        SCOPED_TRACE(name);
        const MenuScreen* host = menus->GetScreen(name);
        // Exactly one entry: a host without the bar gives 0, one that lists it twice gives 2.
        EXPECT_EQ(std::count(host->children.begin(), host->children.end(), coins), 1);
        // Later siblings are drawn on top, so the bar needs a higher index than its hosts, and the
        // popup a higher one than the bar.
        EXPECT_LT(host->transform()->GetSiblingIndex(), go->transform()->GetSiblingIndex()) << "drawn over it";
    }
    EXPECT_LT(go->transform()->GetSiblingIndex(), popup->transform()->GetSiblingIndex());

    Engine::Transform* panel = go->transform()->Find("Panel");
    ASSERT_NE(panel, nullptr);
    const Engine::Rect bar = panel->gameObject()->GetComponent<Engine::RectTransform>()->GetCanvasRect();
    EXPECT_TRUE(Inside(bar, kScreen));
    // y is the lower edge, so a value above 1632 puts the whole bar in the top 288 units of the
    // screen.
    EXPECT_GT(bar.y, 1920 * 0.85f) << "a bar along the top";
    // An ASSERT, because the lines below go through these references.
    ASSERT_TRUE(coins->gemsTxt && coins->targetGemPos && coins->targetGoldPos && coins->coinItem);
    EXPECT_TRUE(coins->gemsTxt->transform()->IsChildOf(panel));
    for (const Engine::Ref<Engine::GameObject>& target : {coins->targetGemPos, coins->targetGoldPos}) {
        EXPECT_TRUE(target->transform()->IsChildOf(panel));
        EXPECT_TRUE(Inside(target->GetComponent<Engine::RectTransform>()->GetCanvasRect(), bar));
    }
    EXPECT_FALSE(coins->coinItem->activeSelf());
    // As no raycast target, the coin image cannot catch a click meant for a button under it.
    EXPECT_FALSE(coins->coinItem->GetComponent<Engine::Image>()->raycastTarget);
    ASSERT_TRUE(coins->coinSprite && coins->gemSprite);
    EXPECT_TRUE(coins->coinSprite->hasPixels());
    EXPECT_TRUE(coins->gemSprite->hasPixels());
    EXPECT_GT(coins->goldMoveDuration, 0);
    auto* buyGems = panel->Find("BuyGemsButton")->gameObject()->GetComponent<Engine::Button>();
    ASSERT_NE(buyGems, nullptr);
    EXPECT_TRUE(Inside(buyGems->GetComponent<Engine::RectTransform>()->GetCanvasRect(), bar));
}

TEST_F(MenuSceneBuilderTest, TheMainMenuFadesInThroughTheMenuSystem) {
    MenuScreen* main = menus->GetScreen("MainMenu");
    menus->ShowScreen(main, 0.5f, nullptr);
    // 32 steps of 1/64 s add up to the 0.5 s fade with no frame to spare, and alpha must then be
    // exactly 1.
    for (int i = 0; i < 32; ++i) world.Step(kDt);
    EXPECT_EQ(main->CanvasGroup()->alpha, 1);
    EXPECT_EQ(main->transform()->Find("Panel")->localEulerAngles(), (Engine::Vector3{0, 0, 0}));
    EXPECT_EQ(Engine::EventSystem::current().currentSelectedGameObject(), main->defaultUIItem.get());
}

TEST_F(MenuSceneBuilderTest, PopupAndFaderAreInPlace) {
    EXPECT_EQ(popup->gameObject()->GetComponent<Engine::CanvasGroup>()->alpha, 0);
    // No frame is stepped after this call, so the text must be set within the call itself.
    popup->ShowMessage("Level 3", 2, 0.3f);
    const Engine::Text* message = popup->transform()->Find("Message")->gameObject()->GetComponent<Engine::Text>();
    EXPECT_EQ(message->text, "Level 3");
    const Engine::Rect banner = popup->GetComponent<Engine::RectTransform>()->GetCanvasRect();
    EXPECT_TRUE(Inside(banner, kScreen));
    EXPECT_GT(banner.y, 1920 / 2) << "the banner sits in the upper half, clear of the menus' buttons";

    EXPECT_EQ(fade->gameObject()->name, "ScreenFade");
    // Still opaque after the fixture's one step: the fader does not clear by itself in a scene
    // without the game.
    EXPECT_EQ(fade->alpha, 1);
    EXPECT_EQ(fade->GetComponent<Engine::Image>()->color, Engine::Color::black());
    EXPECT_EQ(fade->GetComponent<Engine::RectTransform>()->GetCanvasRect(), kScreen);
    EXPECT_EQ(canvas->transform()->children().back(), fade->transform()) << "the fader draws over everything";
}

}  // namespace
