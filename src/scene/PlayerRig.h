#pragma once

#include "scene/TrackMaterials.h"

namespace Quillfen::Vorlane {

class PlayerControl;

// The vehicle on its pivot on the tunnel's axis, with its model, its win celebration and the main
// camera riding behind it:
//
//   PlayerRoot (the pivot PlayerControl turns)
//     Player (PlayerControl; placed inside or outside the tube by the switches)
//       Model ...
//       Celebration (inactive particles)
//       CameraRig (the camera's placement behind and above the vehicle)
//         MainCamera (Camera, CameraLookAhead, CameraShake, AudioListener)
//
// The camera rides on the vehicle, so it follows it round the tube and to the other side of the
// wall; the shake moves only MainCamera, within its rig.
class PlayerRig {
public:
    static PlayerControl* Build(const TrackMaterials& materials);
};

}  // namespace Quillfen::Vorlane
