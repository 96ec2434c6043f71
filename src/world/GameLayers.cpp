/*
 * Binds the layer name that PlayerControl declares to the number in INTERACTABLE.
 */
#include "world/GameLayers.h"

#include "platform/physics/LayerMask.h"
#include "player/PlayerControl.h"

namespace Quillfen::Vorlane {

void GameLayers::Define() { Engine::LayerMask::Define(INTERACTABLE, PlayerControl::INTERACTABLE_LAYER); }

}  // namespace Quillfen::Vorlane
