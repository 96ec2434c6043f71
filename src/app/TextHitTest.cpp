/*
 * Lays the text out afresh at its size and wrap in pixels, moves the canvas point into that block
 * and asks the layout which character is there.
 */
#include "app/TextHitTest.h"

#include "app/TextLayout.h"
#include "app/TextPlacement.h"
#include "platform/ui/Text.h"

namespace Desktop {

int TextHitTest::CharacterAt(TextLayout& layout, const Engine::Text& text, Engine::Vector2 canvasPoint, float pixelsPerUnit) {
    const float boxWidth = TextPlacement::BoxWidth(text);
    if (boxWidth <= 0 || pixelsPerUnit <= 0) return -1;
    TextLayout::Block block;
    if (!layout.Set(text, TextLayout::PixelSize(text.fontSize, pixelsPerUnit), TextLayout::WrapPixels(boxWidth, pixelsPerUnit), block))
        return -1;
    // Placing the point needs the block's size, which is known only after Set.
    const auto point = TextPlacement::PointInBlock(
        text, canvasPoint, pixelsPerUnit, {static_cast<float>(block.width), static_cast<float>(block.height)});
    return point ? layout.CharacterAt(block, *point) : -1;
}

}  // namespace Desktop
