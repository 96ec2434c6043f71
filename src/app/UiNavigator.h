#pragma once

namespace Engine {
class GameObject;
class Selectable;
}  // namespace Engine

namespace Desktop {

// Keyboard and controller access to the UI, as a phone engine's event system gives it: the arrows move
// the current selection to the nearest control in that direction, and submit presses it.
class UiNavigator {
public:
    enum class Direction { Up, Down, Left, Right };

    // Moves the selection; with no reachable selection, Up and Down pick the top-most control (Left and
    // Right are left to steering). Returns the new selection, or null when nothing changed.
    static Engine::GameObject* Move(Direction direction);
    // Presses the selected control; false when there is none or it cannot be pressed now.
    static bool Submit();
    // The control on the current selection when the player can reach it now: interactable, visible
    // (its groups' alpha above zero), not hidden from clicks and not covered where a click would take it.
    static Engine::Selectable* ReachableSelection();
    static bool IsReachable(const Engine::Selectable& selectable);
    // Reachable and at rest: every group above it is fully opaque, so its screen has finished
    // appearing and is not on its way out.
    static bool IsSettled(const Engine::Selectable& selectable);
};

}  // namespace Desktop
