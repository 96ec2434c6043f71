#include "progression/RewardScreen.h"

#include "platform/core/World.h"

RewardScreen::RewardScreen() { Operation("DestroyScreen", &RewardScreen::DestroyScreen); }

void RewardScreen::Start() { Invoke("DestroyScreen", LIFETIME_SECONDS); }

void RewardScreen::DestroyScreen() { Engine::Destroy(gameObject()); }
