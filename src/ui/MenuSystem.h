#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "tween/Callback.h"
#include "ui/MenuScreen.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Quillfen::Vorlane {

class HUD;

// The navigator above the menu screens: a registry by object name and a history of the screens shown
// through it, whose top is the current screen.
class MenuSystem : public Engine::Component {
public:
    std::unordered_map<std::string, Engine::Ref<MenuScreen>> screens;
    std::vector<Engine::Ref<MenuScreen>> screenHistory;  // a stack: the back is the top
    Engine::Ref<Vorlane::HUD> hud;

    MenuScreen* CurrentScreen() const;
    const Engine::Ref<Vorlane::HUD>& HUD() const { return hud; }

    // Null, with a logged error, for a name no active screen had when this system was created.
    MenuScreen* GetScreen(std::string_view name) const;
    // Hides the current screen first; `screen` starts to appear once that screen is gone.
    void ShowScreen(MenuScreen* screen, float fade, SimpleTween::Callback callback);
    void GoBack(float fade, SimpleTween::Callback callback);
    // Hides only the current screen: the ones below it were hidden when they were covered.
    void ExitAll(float fade, SimpleTween::Callback callback);

    void Awake() override;
    void Start() override;

    ENGINE_FIELDS(MenuSystem, Engine::Component, screens, screenHistory, hud);
};

}  // namespace Quillfen::Vorlane
