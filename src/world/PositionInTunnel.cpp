/*
 * Places an object at its starting offset plus the bend at its depth, less the camera's offset.
 * Awake records the starting offset, and Update reapplies it each frame from there, so shifts do
 * not add up. The bend is recalculated only when world z changes, while the camera's offset is
 * read every time.
 */
#include "world/PositionInTunnel.h"

#include "run/RunRecord.h"
#include "world/LevelManager.h"

namespace Quillfen::Vorlane {

void PositionInTunnel::Awake() {
    const Engine::Vector3 local = transform()->localPosition();
    startOffset = {local.x, local.y, freezLocalZ ? local.z : 0};
    // Fills the cache for the initial lastZPosition, since Update skips the calculation if the
    // object is already at that z.
    if (const Vorlane::LevelManager* levelManager = RunRecord::Current().Scroller())
        cachedCalculations = levelManager->CalcOffset(lastZPosition);
}

void PositionInTunnel::Update() {
    const Vorlane::LevelManager* levelManager = RunRecord::Current().Scroller();
    if (!levelManager) return;
    const float z = transform()->position().z;
    if (z != lastZPosition) {
        lastZPosition = z;
        cachedCalculations = levelManager->CalcOffset(z);
    }
    const Engine::Vector3 cameraOffset = levelManager->CameraOffset();
    transform()->SetPosition({startOffset.x + cachedCalculations.x - cameraOffset.x,
                              startOffset.y + cachedCalculations.y - cameraOffset.y, z});
    // Setting the world position can change local z under a moved or turned parent, so the
    // recorded value is put back last.
    if (freezLocalZ) {
        const Engine::Vector3 local = transform()->localPosition();
        transform()->SetLocalPosition({local.x, local.y, startOffset.z});
    }
}

}  // namespace Quillfen::Vorlane
