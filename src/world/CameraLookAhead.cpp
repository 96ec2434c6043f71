#include "world/CameraLookAhead.h"

#include "run/RunRecord.h"
#include "world/LevelManager.h"

namespace Quillfen::Vorlane {

void CameraLookAhead::Update() {
    const Engine::Vector3 p = transform()->position();
    Engine::Vector3 target = p + Engine::Vector3::forward() * lookatDist;
    // The bend ahead, relative to the bend at the player, as the tunnel's shader applies it.
    if (const Vorlane::LevelManager* levelManager = RunRecord::Current().Scroller())
        target += levelManager->CalcOffset(target.z) - levelManager->CameraOffset();
    const float length = p.magnitude();
    const Engine::Vector3 n = length > 0.00001f ? p / length : Engine::Vector3::zero();
    transform()->LookAt(target, insideTunnel ? -n : n);
}

}  // namespace Quillfen::Vorlane
