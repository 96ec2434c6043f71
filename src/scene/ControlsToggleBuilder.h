#pragma once

#include "scene/UiKit.h"

namespace Engine {
class Button;
class Transform;
}  // namespace Engine

namespace Quillfen::Vorlane {

class PlayerControl;

// The steering toggle of a phone, among the main menu's side buttons:
//
//   ControlsButton (Button)   switches between touch and tilt steering
//     ControlsIcon            the current mode's picture, kept by the player
//     Label                   "steering"
//
// Only a phone has a choice to make: elsewhere the keyboard steers in either mode, so the button is
// built switched off.
class ControlsToggleBuilder : private UiKit {
public:
    static constexpr const char* NAME = "ControlsButton";

    static Engine::Button* Build(Engine::Transform* screen, PlayerControl& player);
};

}  // namespace Quillfen::Vorlane
