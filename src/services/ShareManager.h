#pragma once

#include "platform/core/Component.h"

#include <string>

// The one place the game asks to share a score or the app: the texts of its keys in the current
// language (the score's "{0}" filled) with the game's address, handed to the device's share sheet.
// Where there is none (the desktop) both requests end here. One persistent instance; a duplicate
// destroys its object.
class ShareManager : public Engine::Component {
public:
    std::string message;
    bool isProcessing = false;
    std::string shareScoreKey;
    std::string GAME_URL;
    std::string shareAppKey;

    // The current world's instance; null when there is none.
    static ShareManager* instance();

    void Awake() override;

    static void ShareScore(int score);
    static void ShareApp();

    void _ShareScore(int score);
    void _ShareApp();

private:
    // The key's text; `message` when no key is set.
    std::string TextOf(const std::string& key) const;

    ENGINE_FIELDS(ShareManager, Engine::Component, message, isProcessing, shareScoreKey, GAME_URL,
                  shareAppKey);
};
