#pragma once

#include "scene/TrackMaterials.h"

namespace Engine {
class Transform;
}

namespace Quillfen::Vorlane {

class PlayerControl;

// The vehicle's look and its feedback, under the vehicle's object:
//
//   Player
//     Model (CraftBank): the craft's parts
//     Debris: the same parts again, flying apart after a crash (CrashEffect)
//     Sparks (particles of crashes and survived hits)
//     Shield (ProtectionShield): the bubble of a revive's protection
//
// and, at the top of the scene, PickupFeedback with its rising pops and their sparkle.
class CraftBuilder {
public:
    static void Build(Engine::Transform* vehicle, PlayerControl* player, const TrackMaterials& materials);
    static void BuildPickupFeedback(const TrackMaterials& materials);
};

}  // namespace Quillfen::Vorlane
