#pragma once

#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "scene/UiKit.h"
#include "ui/BuyCoinsMenu.h"
#include "ui/InfoPopup.h"
#include "ui/MenuScreen.h"
#include "ui/MenuSystem.h"
#include "ui/PrivacyMenu.h"

#include <initializer_list>
#include <string>

namespace Quillfen::Vorlane {

// The scene's UI objects on a portrait 1080 x 1920 canvas, one function per object (the larger screens
// have builders of their own), so that each screen's content can be replaced on its own. Each screen is a full-screen MenuScreen with a CanvasGroup and a
// centred "Panel" holding a title and its buttons; the first button is the screen's default selection.
// The buttons are laid out here and bound by the components that own their actions.
class MenuSceneBuilder : private UiKit {
public:
    static Engine::Canvas* BuildCanvas();

    static MenuScreen* BuildReviveMenu(Engine::Transform* canvas);
    static MenuScreen* BuildPauseMenu(Engine::Transform* canvas);
    static PrivacyMenu* BuildPrivacyMenu(Engine::Transform* canvas);
    static BuyCoinsMenu* BuildBuyGems(Engine::Transform* canvas);

    static InfoPopup* BuildInfoPopup(Engine::Transform* canvas);
    // Built last so that it covers everything; active and opaque, as the game opens on a covered screen.
    static Engine::CanvasGroup* BuildScreenFade(Engine::Transform* canvas);

    // Registers the screens that are active now, so it comes after them (and after the HUD) when the
    // scene is built outside a scene load.
    static MenuSystem* BuildMenuSystem();
    // The screens, then the menu system. The coins screen is a child of the screens it shows with.
    static MenuSystem* BuildMenus(Engine::Transform* canvas);

    // A screen of buttons in a column under its title.
    using UiKit::MenuButton;
    static MenuScreen* BuildScreen(Engine::Transform* canvas, const std::string& name, const std::string& titleKey,
                                   std::initializer_list<MenuButton> buttons);
};

}  // namespace Quillfen::Vorlane
