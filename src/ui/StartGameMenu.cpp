#include "ui/StartGameMenu.h"

#include "flow/GameManager.h"
#include "platform/core/GameObject.h"
#include "world/Level.h"

#include <string>

namespace Quillfen::Vorlane {

void StartGameMenu::OnEnable() {
    if (endlessMode) endlessMode->SetActive(false);
    if (levelMode) levelMode->SetActive(true);
    const std::string level = std::to_string(Level::CurrentLevel());
    if (levelTitle) levelTitle->text = level;
    if (levelNumber) levelNumber->text = level;
}

bool StartGameMenu::EndlessSelected() const { return endlessMode && endlessMode->activeSelf(); }

void StartGameMenu::StartGame() {
    GameManager* game = GameManager::instance();
    if (!game) return;
    if (EndlessSelected())
        game->OnStartEndlessGamePressed();
    else
        game->OnStartLevelPressed();
}

void StartGameMenu::ChangeMode() {
    const bool wasEndless = EndlessSelected();
    if (endlessMode) endlessMode->SetActive(!wasEndless);
    if (levelMode) levelMode->SetActive(wasEndless);
}

}  // namespace Quillfen::Vorlane
