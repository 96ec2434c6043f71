#include "world/LevelEnd.h"

#include "flow/GameManager.h"

namespace Quillfen::Vorlane {

void LevelEnd::Apply() {
    if (GameManager* game = GameManager::instance(); game && game->IsPlaying()) game->LevelWin();
}

}  // namespace Quillfen::Vorlane
