#pragma once

#include "player/Interactable.h"
#include "run/CoinsType.h"

namespace Quillfen::Vorlane {

// A coin or a gem on the track, paid into the wallet when the vehicle drives through it. The pickup
// then disappears from view; its object stays with the block.
class Pickup : public Interactable {
public:
    CoinsType type = CoinsType::Coins;
    int amount = 1;

    void Apply() override;

    ENGINE_FIELDS(Pickup, Interactable, type, amount);
};

}  // namespace Quillfen::Vorlane
