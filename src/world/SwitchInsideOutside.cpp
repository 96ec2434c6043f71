/*
 * Sets the camera's look-ahead and the player to one side of the tunnel wall as soon as the
 * component awakes.
 */
#include "world/SwitchInsideOutside.h"

#include "platform/render/Camera.h"
#include "player/PlayerControl.h"
#include "run/RunRecord.h"
#include "world/CameraLookAhead.h"

namespace Quillfen::Vorlane {

void SwitchInsideOutside::Awake() {
    if (Engine::Camera* camera = Engine::Camera::main())
        if (auto* lookAhead = camera->GetComponent<CameraLookAhead>()) lookAhead->InsideTunnel(insideTunnel);
    if (PlayerControl* player = RunRecord::Current().Player()) {
        // With a radius of 8 the vehicle sits at y -8 inside and 8 outside.
        player->transform()->SetLocalPosition({0, insideTunnel ? -playerRadius : playerRadius, 0});
        player->InsideTunnel(insideTunnel);
    }
}

}  // namespace Quillfen::Vorlane
