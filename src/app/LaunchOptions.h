#pragma once

#include "platform/io/SystemLanguage.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Desktop {

// What the command line asks of the desktop game.
struct LaunchOptions {
    struct Screenshot {
        float time = 0;  // seconds of the game's real-time clock
        std::filesystem::path file;
    };

    int windowWidth = 540;
    int windowHeight = 960;
    bool mobile = false;
    bool demoScene = false;
    std::filesystem::path script;        // empty: none
    std::vector<Screenshot> screenshots;  // in time order
    int frames = 0;                       // > 0: render this many frames, print the cost, quit
    double seconds = 0;                   // > 0: quit after this many seconds of the game's clock
    float fixedFrameRate = 0;             // > 0: every frame advances the clocks by 1 / this
    std::optional<bool> consentRequired;  // empty: VORLANE_CONSENT, else the settings
    // A test aid: the autopilot of this skill steers whenever the player holds no steering key.
    std::optional<float> autopilotSkill;

    // "540x960"; null when malformed or outside 64..16384.
    static std::optional<std::pair<int, int>> ParseWindowSize(std::string_view text);
    // "2.5:menu.png"; null when malformed. The file is everything after the first colon.
    static std::optional<Screenshot> ParseScreenshot(std::string_view text);
    // "required" or "not-required"; null for anything else.
    static std::optional<bool> ParseConsent(std::string_view text);
    // "ar", "en" or "fr" (--language, VORLANE_LANGUAGE) as the device's language; null for anything else.
    static std::optional<Engine::SystemLanguage> ParseLanguage(std::string_view code);
};

}  // namespace Desktop
