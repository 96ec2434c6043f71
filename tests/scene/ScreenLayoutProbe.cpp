/*
 * Turns the UI of the current world into a list of layout faults for one window size. Fit sizes
 * the canvases; Faults then has Collect build the draw list, drop what lies under the last shade
 * and reduce the rest to rectangles in canvas units, which it compares in pairs. Call Fit first
 * and pass on the layout it returns: the rectangles come from the canvases as they stand, the
 * window's edges and scale from the argument. Texts too big for their boxes are reported by
 * Collect, faults of position by Faults.
 */
#include "ScreenLayoutProbe.h"

#include "app/UiDrawList.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "support/ScenePaths.h"

#include <fmt/format.h>

#include <algorithm>

namespace SceneTests {
namespace {

using Engine::Rect;

// A picture at least this opaque over the whole window is a screen's shade: what lies under it is
// behind that screen. Anything fainter than the other limit is not looked at (a dimmed control's
// tint halves it, so it still counts).
constexpr float kShade = 0.5f;
constexpr float kFaint = 0.25f;
// Rounding in the layout: a canvas unit of slack before two things meet or one leaves another.
constexpr float kSlack = 1;

// The rectangle `model` draws `rect` into, on the canvas.
Rect OnCanvas(const Desktop::Matrix4& model, const Rect& rect) {
    // The extents start inside out so that the first corner sets all four. Every corner is needed
    // because the model may rotate: a 2 x 2 square centred on the origin and turned by 45 degrees
    // is 2.83 wide, yet its min and max corners alone would give a width of 0.
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const Engine::Vector2 corner : {rect.min(), rect.max(), Engine::Vector2{rect.x, rect.y + rect.height},
                                         Engine::Vector2{rect.x + rect.width, rect.y}}) {
        const Engine::Vector4 p = model * Engine::Vector4{corner.x, corner.y, 0, 1};
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    return Rect::MinMaxRect(x0, y0, x1, y1);
}

bool Within(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
           inner.x + inner.width <= outer.x + outer.width + kSlack &&
           inner.y + inner.height <= outer.y + outer.height + kSlack;
}

// The overlap on each axis, negative when the two are apart; both must exceed the slack. Spans 0
// to 100 and 99 to 199 overlap by 1 and do not meet, while a start at 98 gives 2 and does.
bool Meet(const Rect& a, const Rect& b) {
    const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return w > kSlack && h > kSlack;
}

// The walk starts at the parent, so an object is not part of itself.
bool IsPartOf(const Engine::GameObject* part, const Engine::GameObject* whole) {
    for (const Engine::Transform* t = part->transform()->parent(); t; t = t->parent())
        if (t->gameObject() == whole) return true;
    return false;
}

bool IsControl(const Engine::GameObject* go) {
    const auto* control = go->GetComponent<Engine::Selectable>();
    return control && control->enabled();
}

}  // namespace

Desktop::CanvasLayout ScreenLayoutProbe::Fit(int width, int height) {
    // Fitting changes the world's canvases, not just the result, and lasts until the next Fit. A
    // caller that tries several windows has to fit its own again before it goes on.
    const Desktop::CanvasLayout layout(Desktop::CanvasLayout::kDesignCanvas, width, height);
    layout.FitCanvases();
    return layout;
}

std::vector<ScreenLayoutProbe::Shown> ScreenLayoutProbe::Collect(const Desktop::CanvasLayout& window,
                                                                 std::vector<std::string>& faults) {
    Desktop::UiDrawList list;
    list.Build();
    const std::vector<Desktop::UiItem>& items = list.items();
    const Rect screen{0, 0, window.canvasSize().x, window.canvasSize().y};
    // Stays 0 when there is no shade, so that everything is looked at. With several shades the
    // last match wins.
    size_t front = 0;  // the first item drawn over the last shade
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].image && items[i].color.a >= kShade && Within(screen, OnCanvas(items[i].model, items[i].rect)))
            front = i;

    const float ppu = window.pixelsPerUnit();
    std::vector<Shown> shown;
    for (size_t i = front; i < items.size(); ++i) {
        const Desktop::UiItem& item = items[i];
        if (item.color.a < kFaint) continue;
        if (item.text) {
            const Engine::GameObject* go = item.text->gameObject();
            const std::string name = fmt::format("{} \"{}\"", PathOf(go), item.text->text);
            Desktop::TextLayout::Block block;
            if (!texts_.Set(*item.text, Desktop::TextLayout::PixelSize(item.text->fontSize, ppu),
                            Desktop::TextLayout::WrapPixels(item.rect.width, ppu), block)) {
                // Without a set block there is no size to measure or place, so the text gets this
                // one fault and is left out of the pairs.
                faults.push_back(name + " cannot be set");
                continue;
            }
            // Back from pixels to canvas units, with one pixel allowed for rounding. At 2 pixels a
            // unit, a block 301 pixels wide is 150.5 units and still fits a box of 150; one of 302
            // does not.
            const Engine::Vector2 size{static_cast<float>(block.width) / ppu, static_cast<float>(block.height) / ppu};
            if (size.x > item.rect.width + 1 / ppu || size.y > item.rect.height + 1 / ppu)
                faults.push_back(fmt::format("{} needs {:.0f} x {:.0f} in its {:.0f} x {:.0f} ({} lines)", name, size.x,
                                             size.y, item.rect.width, item.rect.height, block.lines.size()));
            // The bounds are those of the set text, not of its box, so two boxes may overlap as
            // long as their words stay apart.
            const Rect placed = Desktop::UiDrawList::PlaceText(item.rect, size, item.text->alignment);
            shown.push_back({go, OnCanvas(item.model, placed), false, name});
        } else if (item.image && IsControl(item.image->gameObject())) {
            const Engine::GameObject* go = item.image->gameObject();
            shown.push_back({go, OnCanvas(item.model, item.rect), true, PathOf(go)});
        }
    }
    return shown;
}

std::vector<std::string> ScreenLayoutProbe::Faults(const Desktop::CanvasLayout& window) {
    if (!texts_.ready()) return {"no fonts: SDL_ttf or DejaVu Sans is missing"};
    std::vector<std::string> faults;
    const std::vector<Shown> shown = Collect(window, faults);
    const Rect screen{0, 0, window.canvasSize().x, window.canvasSize().y};
    for (size_t i = 0; i < shown.size(); ++i) {
        const Shown& a = shown[i];
        if (!Within(a.bounds, screen)) faults.push_back(a.name + " leaves the window");
        for (size_t j = i + 1; j < shown.size(); ++j) {
            const Shown& b = shown[j];
            // Asked both ways round, since either of the two may be the ancestor. A related pair
            // is not tested for meeting, and sticking out counts only when the ancestor is a
            // control.
            if (IsPartOf(a.object, b.object) || IsPartOf(b.object, a.object)) {
                const Shown& part = IsPartOf(a.object, b.object) ? a : b;
                const Shown& control = &part == &a ? b : a;
                if (control.control && !Within(part.bounds, control.bounds))
                    faults.push_back(part.name + " sticks out of " + control.name);
            } else if (a.object != b.object && Meet(a.bounds, b.bounds)) {
                faults.push_back(a.name + " meets " + b.name);
            }
        }
    }
    return faults;
}

}  // namespace SceneTests
