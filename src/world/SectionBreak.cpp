/*
 * Switches the run's tunnel generation off when the break is created and on again when it is
 * applied, reaching the level manager through the current run record.
 */
#include "world/SectionBreak.h"

#include "platform/localization/LanguageManager.h"
#include "player/PlayerControl.h"
#include "run/RunRecord.h"
#include "world/LevelManager.h"

#include <algorithm>

namespace Quillfen::Vorlane {

void SectionBreak::Awake() {
    if (RunRecord::Current().State() != GameState::Playing) return;
    if (Vorlane::LevelManager* levelManager = RunRecord::Current().Scroller()) levelManager->EnableGeneration(false);
}

void SectionBreak::Apply() {
    if (Vorlane::LevelManager* levelManager = RunRecord::Current().Scroller()) levelManager->EnableGeneration(true);
    // The factor multiplies the current one, so breaks compound up to the cap: 1.2 passed twice
    // gives 1.44.
    if (PlayerControl* player = RunRecord::Current().Player())
        player->SpeedMultiplier(std::min(player->SpeedMultiplier() * increaseFactor, PlayerControl::MAX_SPEED_MULTIPLIER));
    if (!message_key.empty()) RunRecord::Current().Flow().ShowMessage(Engine::LanguageManager::Instance().GetTextValue(message_key));
}

}  // namespace Quillfen::Vorlane
