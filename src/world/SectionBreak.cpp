#include "world/SectionBreak.h"

#include "flow/GameManager.h"
#include "platform/localization/LanguageManager.h"

#include <algorithm>

namespace Quillfen::Vorlane {

void SectionBreak::Awake() {
    if (GameManager::CurrentState() != GameState::Playing) return;
    if (Vorlane::LevelManager* levelManager = GameManager::LevelManager()) levelManager->EnableGeneration(false);
}

void SectionBreak::Apply() {
    if (Vorlane::LevelManager* levelManager = GameManager::LevelManager()) levelManager->EnableGeneration(true);
    if (PlayerControl* player = GameManager::Player())
        player->SpeedMultiplier(std::min(player->SpeedMultiplier() * increaseFactor, PlayerControl::MAX_SPEED_MULTIPLIER));
    if (!message_key.empty()) GameManager::ShowInfo(Engine::LanguageManager::Instance().GetTextValue(message_key));
}

}  // namespace Quillfen::Vorlane
