#include "world/ProgressBar.h"

#include "platform/core/Transform.h"
#include "world/LevelManager.h"

#include <algorithm>

void ProgressBar::Update() {
    // Never quite empty, so the marker's counter-scale stays finite.
    const float p = std::clamp(Quillfen::Vorlane::LevelManager::CurrentProgress(), 0.01f, 1.0f);
    if (fillBar) fillBar->SetLocalScale({p, 1, 1});
    if (point) point->SetLocalScale({1 / p, 1, 1});
}
