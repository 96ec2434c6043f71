#pragma once

#include "platform/math/Vector2.h"

namespace Engine {

class GameObject;

// Finds what the player clicks in the current world's UI, in canvas units (see Canvas).
class UiRaycaster {
public:
    // The top-most hit graphic under the point: canvases from the highest sortingOrder down, and in
    // each the reverse of drawing order (depth first, later siblings and children over earlier ones).
    // A graphic is hit when it is active and enabled, is a raycast target and contains the point; a
    // group that does not block raycasts hides its whole subtree. Null when nothing is hit.
    static GameObject* Raycast(Vector2 canvasPoint);
    // Presses the first enabled Selectable on the hit object or its parents, if it is interactable,
    // and selects it. A hit that is not interactable still swallows the click. True if pressed.
    static bool Click(Vector2 canvasPoint);
};

}  // namespace Engine
