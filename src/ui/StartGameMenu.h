#pragma once

#include "platform/core/Ref.h"
#include "platform/ui/Text.h"
#include "ui/MenuScreen.h"

namespace Quillfen::Vorlane {

// The main menu's start area: the level to be played, and a level panel and an endless panel of which
// the active one is the selected mode. Every time the menu opens it is in level mode.
class StartGameMenu : public MenuScreen {
public:
    Engine::Ref<Engine::GameObject> endlessMode;
    Engine::Ref<Engine::GameObject> levelMode;
    Engine::Ref<Engine::Text> levelTitle;
    Engine::Ref<Engine::Text> levelNumber;

    void OnEnable() override;

    // Starts a run of the selected mode.
    void StartGame();
    void ChangeMode();

private:
    bool EndlessSelected() const;

    ENGINE_FIELDS(StartGameMenu, MenuScreen, endlessMode, levelMode, levelTitle, levelNumber);
};

}  // namespace Quillfen::Vorlane
