#include "services/ShareManager.h"

#include "platform/core/World.h"

void ShareManager::Awake() {
    if (instance && instance.get() != this) {
        Engine::Destroy(gameObject());
        return;
    }
    instance = this;
    Engine::DontDestroyOnLoad(gameObject());
}

void ShareManager::ShareScore(int score) {
    if (instance) instance->_ShareScore(score);
}

void ShareManager::ShareApp() {
    if (instance) instance->_ShareApp();
}

void ShareManager::_ShareScore(int) {}

void ShareManager::_ShareApp() {}
