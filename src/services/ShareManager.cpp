/*
 * Static requests go to the current world's instance and are dropped without one. The instance
 * asks whether the device can share before it looks up any text.
 */
#include "services/ShareManager.h"

#include "platform/core/WorldSingleton.h"
#include "platform/io/Application.h"
#include "platform/localization/LanguageManager.h"

void ShareManager::Awake() { Engine::WorldSingleton<ShareManager>::Claim(this, {.survivesSceneLoads = true}); }

ShareManager* ShareManager::instance() { return Engine::WorldSingleton<ShareManager>::Instance(); }

void ShareManager::ShareScore(int score) {
    if (ShareManager* share = instance()) share->_ShareScore(score);
}

void ShareManager::ShareApp() {
    if (ShareManager* share = instance()) share->_ShareApp();
}

void ShareManager::_ShareScore(int score) {
    if (!Engine::Application::CanShare()) return;
    std::string text = TextOf(shareScoreKey);
    constexpr std::string_view kScore = "{0}";
    // Fills only the first "{0}"; with a score of 120, "Ran {0} m" becomes "Ran 120 m". Text
    // without the mark is shared unchanged.
    if (const size_t at = text.find(kScore); at != std::string::npos) text.replace(at, kScore.size(), std::to_string(score));
    Engine::Application::Share(text, GAME_URL);
}

void ShareManager::_ShareApp() {
    if (Engine::Application::CanShare()) Engine::Application::Share(TextOf(shareAppKey), GAME_URL);
}

// The fallback message passes through the same score replacement, so it may hold "{0}" as well.
std::string ShareManager::TextOf(const std::string& key) const {
    return key.empty() ? message : Engine::LanguageManager::Instance().GetTextValue(key);
}
