#pragma once

#include "platform/math/Vector2.h"

#include <functional>

namespace Engine {

class GameObject;
class Text;

// Finds what the player clicks in the current world's UI, in canvas units (see Canvas).
class UiRaycaster {
public:
    // The top-most hit graphic under the point: canvases from the highest sortingOrder down, and in
    // each the reverse of drawing order (depth first, later siblings and children over earlier ones).
    // A graphic is hit when it is active and enabled, is a raycast target and contains the point; a
    // group that does not block raycasts hides its whole subtree. Null when nothing is hit.
    static GameObject* Raycast(Vector2 canvasPoint);
    // Which character of a text lies under a canvas point (-1: none); the front end that sets the
    // texts knows.
    using TextPicker = std::function<int(const Text& text, Vector2 canvasPoint)>;

    // The click goes to the first of the hit object and its parents that takes clicks: a component
    // that handles them itself (PointerClickHandler) gets the point and, on a text, the character the
    // picker finds under it; an enabled Selectable is pressed and selected if it is interactable (one
    // that is not still swallows the click). True if something took it.
    static bool Click(Vector2 canvasPoint, const TextPicker& picker = {});
};

}  // namespace Engine
