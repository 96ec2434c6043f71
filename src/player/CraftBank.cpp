#include "player/CraftBank.h"

#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "player/PlayerControl.h"
#include "run/RunRecord.h"

#include <algorithm>

namespace Quillfen::Vorlane {

void CraftBank::Update() {
    if (!player) return;
    // Menus read the same keys to move between buttons: the craft leans only while it drives.
    const bool driving = RunRecord::Current().State() == GameState::Playing && !player->crashed;
    const float steer = driving ? std::clamp(player->currentSteer, -1.0f, 1.0f) : 0.0f;
    angle_ += (-steer * maxAngle - angle_) * Engine::Mathf::Clamp01(response * Engine::Time::deltaTime());
    transform()->SetLocalEulerAngles({0, 0, angle_});
}

}  // namespace Quillfen::Vorlane
