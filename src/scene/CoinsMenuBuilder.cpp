/*
 * Builds the currency bar and the coin template as one tree under the canvas, then adds a
 * CoinsScreen to the tree's root and hands it the pieces it works with. The gems text goes to the
 * screen, while the coins text carries a CoinsCounter of its own. The screen comes last because
 * its fields point at objects made before it.
 */
#include "scene/CoinsMenuBuilder.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "scene/SceneSprites.h"
#include "ui/CoinsCounter.h"
#include "ui/CoinsScreen.h"

#include <memory>

namespace Quillfen::Vorlane {

CoinsScreen* CoinsMenuBuilder::Build(Engine::Transform* canvas) {
    // An overlay shown with other screens: no shade, so that only its bar and its buttons take clicks.
    Engine::RectTransform* screenRect = MakeRect(canvas, "CoinsMenu", kFullScreen);
    Engine::GameObject* screenObject = screenRect->gameObject();
    screenObject->AddComponent<Engine::CanvasGroup>();

    // Anchors and pivot both sit at the middle of the top edge, so the bar stays there at any
    // canvas size: its top is 40 below the edge and its bottom 190.
    Engine::RectTransform* panel =
        MakeRect(screenRect->transform(), "Panel",
                 {.anchorMin = {0.5f, 1}, .anchorMax = {0.5f, 1}, .pivot = {0.5f, 1}, .anchoredPosition = {0, -40},
                  .sizeDelta = {1000, 150}});
    AddImage(panel, kPanelColor);
    Engine::Transform* p = panel->transform();
    const std::shared_ptr<Engine::Sprite> gem = SceneSprites::Get("Gem");
    const std::shared_ptr<Engine::Sprite> coin = SceneSprites::Get("Coin");
    Engine::RectTransform* gemIcon = MakeRect(p, "GemIcon", {.anchoredPosition = {-410, 0}, .sizeDelta = {90, 90}});
    AddSprite(gemIcon, gem);
    Engine::Text* gemsText = AddText(MakeRect(p, "GemsText", {.anchoredPosition = {-250, 0}, .sizeDelta = {200, 120}}),
                                     "0", kLabelSize, Engine::FontStyle::Bold);
    Engine::RectTransform* plus = MakeRect(p, "BuyGemsButton", {.anchoredPosition = {-90, 0}, .sizeDelta = {110, 110}});
    AddImage(plus, kButtonColor);
    AddText(MakeRect(plus->transform(), "Label", kFullScreen), "+", kLabelSize + 20, Engine::FontStyle::Bold);
    Engine::Button* buyGems = plus->gameObject()->AddComponent<Engine::Button>();
    Engine::RectTransform* coinIcon = MakeRect(p, "CoinIcon", {.anchoredPosition = {410, 0}, .sizeDelta = {90, 90}});
    AddSprite(coinIcon, coin);
    AddText(MakeRect(p, "CoinsText", {.anchoredPosition = {200, 0}, .sizeDelta = {300, 120}}), "0", kLabelSize,
            Engine::FontStyle::Bold)
        ->gameObject()
        ->AddComponent<CoinsCounter>();

    // The template rests in the middle of the screen, where the rewards are announced; its copies fly
    // over every other screen.
    Engine::RectTransform* item = MakeRect(screenRect->transform(), "CoinItem", {.sizeDelta = {84, 84}});
    AddSprite(item, coin);
    // Serves only to be copied; left on, it would show as a stray coin in mid-screen.
    item->gameObject()->SetActive(false);

    auto* screen = screenObject->AddComponent<CoinsScreen>();
    screen->gemsTxt = gemsText;
    screen->coinItem = item->gameObject();
    screen->goldMoveDuration = 1;
    // The bar's own icons are the targets, so moving an icon also moves where the rewards land.
    // The sprites below are the ones those icons show.
    screen->targetGoldPos = coinIcon->gameObject();
    screen->targetGemPos = gemIcon->gameObject();
    screen->coinSprite = coin;
    screen->gemSprite = gem;
    UiKit::OnClick(buyGems, screen, &CoinsScreen::BuyGems);
    return screen;
}

}  // namespace Quillfen::Vorlane
