#pragma once

#include "platform/math/Vector2.h"

#include <optional>

namespace Engine {
class Text;
}

namespace Desktop {

// Where a point of the canvas falls in a UI text's block (its picture, `blockPixels` in size) as the
// UI renderer places it in the text's rectangle, so that every text engine's hit test starts from the
// same place.
class TextPlacement {
public:
    // Pixels from the block's upper-left corner; empty for a text without a rectangle.
    static std::optional<Engine::Vector2> PointInBlock(const Engine::Text& text, Engine::Vector2 canvasPoint,
                                                       float pixelsPerUnit, Engine::Vector2 blockPixels);
    // The rectangle's width in its own units (what the renderer wraps the text to); 0 without one.
    static float BoxWidth(const Engine::Text& text);
};

}  // namespace Desktop
