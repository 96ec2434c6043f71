#pragma once

namespace Quillfen::Vorlane {

// The game's one scene, as World::LoadScene builds it: the wallet, the ad wrapper and the other
// managers that outlive it, the vehicle and its camera, the tunnel with its sections, the colour
// cycler, the game manager with its shipped settings, the sound manager with the game's sounds, and
// the UI (HUD, menus, the consent screen, info popup and, covering everything, the screen fader).
class GameScene {
public:
    static void Build();
};

}  // namespace Quillfen::Vorlane
