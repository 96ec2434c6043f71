/*
 * Shows the current level and starts a run of the mode whose panel is active; the choice lives in
 * the endless panel's active flag, which OnEnable resets and ChangeMode flips.
 */
#include "ui/StartGameMenu.h"

#include "platform/core/GameObject.h"
#include "run/RunRecord.h"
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
    RunFlow& game = RunRecord::Current().Flow();
    if (EndlessSelected())
        game.OnStartEndlessGamePressed();
    else
        game.OnStartLevelPressed();
}

void StartGameMenu::ChangeMode() {
    // Read before the panels are switched, because SetActive on the endless panel changes the
    // answer.
    const bool wasEndless = EndlessSelected();
    if (endlessMode) endlessMode->SetActive(!wasEndless);
    if (levelMode) levelMode->SetActive(wasEndless);
}

}  // namespace Quillfen::Vorlane
