/*
 * Destroys its object on whichever comes first: the timer started in Start or Update seeing a run
 * in play.
 */
#include "progression/RewardScreen.h"

#include "platform/core/World.h"
#include "run/RunRecord.h"

// Invoke in Start finds the method by this name, so both strings must match.
RewardScreen::RewardScreen() { Operation("DestroyScreen", &RewardScreen::DestroyScreen); }

void RewardScreen::Start() { Invoke("DestroyScreen", LIFETIME_SECONDS); }

void RewardScreen::Update() {
    if (Quillfen::Vorlane::RunRecord::Current().State() == Quillfen::Vorlane::GameState::Playing) DestroyScreen();
}

void RewardScreen::DestroyScreen() { Engine::Destroy(gameObject()); }
