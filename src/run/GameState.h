#pragma once

namespace Quillfen::Vorlane {

// The game's state, owned by GameManager.
enum class GameState : int { InMenus = 0, Playing = 1, Paused = 2, Dead = 3, Win = 4 };

}  // namespace Quillfen::Vorlane
