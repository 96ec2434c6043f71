/*
 * Converts a canvas point into pixels of a text's drawn block. PointInBlock scales the point from
 * the text's canvas rectangle into its own rectangle, then locates the block with
 * UiDrawList::PlaceText, which UiRenderer also uses, so hits and drawing agree.
 */
#include "app/TextPlacement.h"

#include "app/UiDrawList.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Desktop {

std::optional<Engine::Vector2> TextPlacement::PointInBlock(const Engine::Text& text, Engine::Vector2 canvasPoint,
                                                          float pixelsPerUnit, Engine::Vector2 blockPixels) {
    const auto* rt = text.GetComponent<Engine::RectTransform>();
    if (!rt || pixelsPerUnit <= 0) return std::nullopt;
    const Engine::Rect own = rt->rect(), onCanvas = rt->GetCanvasRect();
    if (own.width <= 0 || own.height <= 0 || onCanvas.width <= 0 || onCanvas.height <= 0) return std::nullopt;
    // Into the text's own space, where the renderer places the block.
    const Engine::Vector2 local{own.x + (canvasPoint.x - onCanvas.x) * own.width / onCanvas.width,
                                own.y + (canvasPoint.y - onCanvas.y) * own.height / onCanvas.height};
    // With a block placed at y 10 and 20 high, a local y of 25 at 2 pixels per unit gives (10 + 20
    // - 25) * 2 = 10 pixels down. Points beside the block are not clamped.
    const Engine::Rect placed =
        UiDrawList::PlaceText(own, {blockPixels.x / pixelsPerUnit, blockPixels.y / pixelsPerUnit}, text.alignment);
    // The block's pixels run from its upper-left corner.
    return Engine::Vector2{(local.x - placed.x) * pixelsPerUnit, (placed.y + placed.height - local.y) * pixelsPerUnit};
}

float TextPlacement::BoxWidth(const Engine::Text& text) {
    const auto* rt = text.GetComponent<Engine::RectTransform>();
    return rt ? rt->rect().width : 0;
}

}  // namespace Desktop
