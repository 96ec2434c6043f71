#include "progression/RewardScreen.h"

#include "flow/GameManager.h"
#include "platform/core/World.h"

RewardScreen::RewardScreen() { Operation("DestroyScreen", &RewardScreen::DestroyScreen); }

void RewardScreen::Start() { Invoke("DestroyScreen", LIFETIME_SECONDS); }

void RewardScreen::Update() {
    if (Quillfen::Vorlane::GameManager::CurrentState() == Quillfen::Vorlane::GameState::Playing) DestroyScreen();
}

void RewardScreen::DestroyScreen() { Engine::Destroy(gameObject()); }
