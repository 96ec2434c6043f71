#include "services/ShareManager.h"

#include "platform/core/WorldSingleton.h"

void ShareManager::Awake() { Engine::WorldSingleton<ShareManager>::Claim(this, {.survivesSceneLoads = true}); }

ShareManager* ShareManager::instance() { return Engine::WorldSingleton<ShareManager>::Instance(); }

void ShareManager::ShareScore(int score) {
    if (ShareManager* share = instance()) share->_ShareScore(score);
}

void ShareManager::ShareApp() {
    if (ShareManager* share = instance()) share->_ShareApp();
}

void ShareManager::_ShareScore(int) {}

void ShareManager::_ShareApp() {}
