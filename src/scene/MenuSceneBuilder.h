#pragma once

#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "scene/MenuParts.h"
#include "scene/UiKit.h"
#include "ui/BuyCoinsMenu.h"
#include "ui/InfoPopup.h"
#include "ui/MenuScreen.h"
#include "ui/MenuSystem.h"
#include "ui/PrivacyMenu.h"
#include "ui/ReviveMenu.h"

namespace Quillfen::Vorlane {

// The scene's UI objects on a portrait 1080 x 1920 canvas, one function per object (the larger screens
// have builders of their own), so that each screen's content can be replaced on its own. Each screen is
// a full-screen MenuScreen with a CanvasGroup and a centred "Panel" holding a title and its buttons;
// the first button is the screen's default selection. Buttons whose actions belong to the screen are
// bound here; those of the game flow come back in MenuParts for MenuBindings.
class MenuSceneBuilder : private UiKit {
public:
    static Engine::Canvas* BuildCanvas();

    static MenuParts::Revive BuildReviveMenu(Engine::Transform* canvas);
    static MenuParts::Pause BuildPauseMenu(Engine::Transform* canvas);
    static MenuParts::Privacy BuildPrivacyMenu(Engine::Transform* canvas);
    static BuyCoinsMenu* BuildBuyGems(Engine::Transform* canvas);

    static InfoPopup* BuildInfoPopup(Engine::Transform* canvas);
    // Built last so that it covers everything; active and opaque, as the game opens on a covered screen.
    static Engine::CanvasGroup* BuildScreenFade(Engine::Transform* canvas);

    // Registers the screens that are active now, so it comes after them (and after the HUD) when the
    // scene is built outside a scene load.
    static MenuSystem* BuildMenuSystem();
    // The screens, then the menu system; what the scene binds comes back. The coins screen is a child
    // of the screens it shows with.
    static MenuParts BuildMenus(Engine::Transform* canvas);
};

}  // namespace Quillfen::Vorlane
