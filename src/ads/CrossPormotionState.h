#pragma once

#include "ads/CrossPormotionApps.h"
#include "platform/core/Ref.h"
#include "platform/core/WorldSystem.h"

class ApiCaller;

// What every promotion button shares for the rest of the run: the web-service client, the list of
// apps with their pictures, and how many answers in a row listed none.
struct CrossPormotionState : Engine::WorldSystem {
    Engine::Ref<ApiCaller> apiCaller;
    CrossPormotionApps appsObject;
    int emptyAnswers = 0;
};
