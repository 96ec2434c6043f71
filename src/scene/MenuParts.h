#pragma once

namespace Engine {
class Button;
}

namespace Quillfen::Vorlane {

class MenuScreen;
class MenuSystem;
class PrivacyMenu;
class RestartMenu;
class ReviveMenu;
class StartGameMenu;

// The screens and buttons the menu builders make and the scene binds: handed from builder to binder,
// so that a control the builders no longer make fails to compile or shows unbound when the scene loads,
// rather than being looked for by name when a player presses it.
struct MenuParts {
    struct Main {
        StartGameMenu* screen = nullptr;
        Engine::Button* privacy = nullptr;
        Engine::Button* leaderboard = nullptr;
    };
    struct Pause {
        MenuScreen* screen = nullptr;
        Engine::Button* resume = nullptr;
        Engine::Button* home = nullptr;
    };
    struct Revive {
        ReviveMenu* screen = nullptr;
        Engine::Button* gems = nullptr;
        Engine::Button* video = nullptr;
    };
    // The game-over screen's exits, its offer of gems for a video where the screen makes one, and its
    // share button where the device can share (none elsewhere).
    struct Restart {
        RestartMenu* screen = nullptr;
        Engine::Button* restart = nullptr;
        Engine::Button* home = nullptr;
        Engine::Button* video = nullptr;
        Engine::Button* share = nullptr;
    };
    struct Privacy {
        PrivacyMenu* screen = nullptr;
        Engine::Button* settings = nullptr;
        Engine::Button* back = nullptr;
    };

    MenuSystem* system = nullptr;
    Main main;
    Pause pause;
    Revive revive;
    Restart restart;
    Privacy privacy;
};

}  // namespace Quillfen::Vorlane
