#pragma once

#include "platform/io/SystemLanguage.h"

#include <functional>
#include <string>
#include <string_view>

namespace Engine {

// What the game asks of the application and the device it runs on.
class Application {
public:
    // Hands the URL to the system, its scheme in lower case, when UrlAllowList allows it; anything else
    // logs an error and answers false.
    static bool OpenURL(std::string_view url);

    // Receives every URL that passed the checks; answers whether it could be opened.
    using UrlOpener = std::function<bool(const std::string& url)>;
    // An empty opener restores the desktop one (xdg-open).
    static void SetUrlOpener(UrlOpener opener);

    // The device's share sheet: hands a text and a link to the app the player picks there (a cancelled
    // or refused share is the sheet's business, not the game's). The desktop has none.
    using ShareSheet = std::function<void(const std::string& text, const std::string& url)>;
    static void SetShareSheet(ShareSheet sheet);
    static bool CanShare();
    // Does nothing where there is no share sheet.
    static void Share(const std::string& text, const std::string& url);

    // Read once from LC_ALL, LC_MESSAGES or LANG unless set.
    static SystemLanguage systemLanguage();
    static void SetSystemLanguage(SystemLanguage language);

    // False on the desktop unless the front end runs it as a phone (touch and tilt modes).
    static bool isMobilePlatform();
    static void SetMobilePlatform(bool mobile);

    // The frame loop ends after the frame in which the game asked to quit.
    static void Quit();
    static bool IsQuitRequested();

    // -1: the platform's default rate.
    static int targetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);

    // Back to the state of a fresh start: desktop opener, no share sheet, language from the environment,
    // no quit.
    static void ResetForTests();
};

}  // namespace Engine
