#include "app/TextHitTest.h"

#include "app/TextLayout.h"
#include "app/UiDrawList.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Desktop {

int TextHitTest::CharacterAt(TextLayout& layout, const Engine::Text& text, Engine::Vector2 canvasPoint, float pixelsPerUnit) {
    const auto* rt = text.GetComponent<Engine::RectTransform>();
    if (!rt || pixelsPerUnit <= 0) return -1;
    const Engine::Rect own = rt->rect(), onCanvas = rt->GetCanvasRect();
    if (own.width <= 0 || own.height <= 0) return -1;
    // Into the text's own space, where the renderer places the block.
    const Engine::Vector2 local{own.x + (canvasPoint.x - onCanvas.x) * own.width / onCanvas.width,
                                own.y + (canvasPoint.y - onCanvas.y) * own.height / onCanvas.height};
    TextLayout::Block block;
    if (!layout.Set(text, TextLayout::PixelSize(text.fontSize, pixelsPerUnit), TextLayout::WrapPixels(own.width, pixelsPerUnit), block))
        return -1;
    const Engine::Rect placed = UiDrawList::PlaceText(
        own, {static_cast<float>(block.width) / pixelsPerUnit, static_cast<float>(block.height) / pixelsPerUnit},
        text.alignment);
    // The block's pixels run from its upper-left corner.
    return layout.CharacterAt(block, {(local.x - placed.x) * pixelsPerUnit, (placed.y + placed.height - local.y) * pixelsPerUnit});
}

}  // namespace Desktop
