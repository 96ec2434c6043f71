#pragma once

#include "ads/CrossPormotionApps.h"
#include "platform/core/WorldSystem.h"

// What every promotion button shares for the rest of the run: the list of apps with their pictures,
// and how many answers in a row listed none.
struct CrossPormotionState : Engine::WorldSystem {
    CrossPormotionApps appsObject;
    int emptyAnswers = 0;
};
