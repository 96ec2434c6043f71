#pragma once

#include "platform/math/Vector2.h"

namespace Engine {
class Text;
}

namespace Desktop {

class TextLayout;

// Which character of a UI text lies under a point of the canvas, with the text set as the UI
// renderer draws it (same size, wrap and alignment), so that a click on a link finds that link.
class TextHitTest {
public:
    // The code point index in the text's plain characters; -1 beside every character, or for a text
    // without a rectangle.
    static int CharacterAt(TextLayout& layout, const Engine::Text& text, Engine::Vector2 canvasPoint, float pixelsPerUnit);
};

}  // namespace Desktop
