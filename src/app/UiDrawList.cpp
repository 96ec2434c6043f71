/*
 * Flattens the canvas trees into a list in painting order, back to front. Build starts Visit at
 * each active root canvas, and Visit hands the model matrix, alpha and disabled state down from
 * parent to child. An object's graphics come before its children's, and the selection frame
 * follows the whole subtree. Items hold plain pointers to images and texts, so the list must be
 * used before those objects go.
 */
#include "app/UiDrawList.h"

#include "app/UiNavigator.h"
#include "platform/core/World.h"
#include "platform/math/Mathf.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace Desktop {
namespace {

using Engine::Rect;

// An alpha below this rounds to zero in eight bits: 255 / 512 is just under a half.
constexpr float kInvisible = 1.0f / 512;

// Each enabled group is clamped to 0..1 before multiplying, so groups can dim what they hold but
// never brighten it. Visit relies on this to drop whole subtrees.
float OwnGroupAlpha(const Engine::GameObject* go) {
    float alpha = 1;
    for (const auto& c : go->components())
        if (const auto* group = dynamic_cast<const Engine::CanvasGroup*>(c.get()); group && group->enabled())
            alpha *= Engine::Mathf::Clamp01(group->alpha);
    return alpha;
}

// A control the game has switched off (interactable false), with everything on it.
bool SwitchedOff(const Engine::GameObject* go) {
    for (const auto& c : go->components())
        if (const auto* s = dynamic_cast<const Engine::Selectable*>(c.get()); s && s->enabled() && !s->interactable) return true;
    return false;
}

Rect OwnRect(const Engine::GameObject* go) {
    if (const auto* rt = go->GetComponent<Engine::RectTransform>()) return rt->rect();
    if (const auto* canvas = go->GetComponent<Engine::Canvas>()) return canvas->rect();
    return {};
}

}  // namespace

void UiDrawList::Build() {
    items_.clear();
    // Looked up once before the walk; a selected control that is out of reach yields null and gets
    // no frame.
    const Engine::Selectable* selection = UiNavigator::ReachableSelection();
    const Engine::GameObject* selected = selection ? selection->gameObject() : nullptr;
    for (const Engine::Canvas* canvas : Engine::World::Current().Get<Engine::CanvasRegistry>().InDrawOrder()) {
        if (!canvas->isRootCanvas() || !canvas->isActiveAndEnabled()) continue;
        const Engine::GameObject* root = canvas->gameObject();
        const Engine::Transform* above = root->transform()->parent();
        // Only the groups above the root are gathered here. Visit multiplies in the root's own,
        // which would otherwise count twice.
        const float alpha = above ? Engine::CanvasGroup::EffectiveAlpha(above->gameObject()) : 1.0f;
        // Canvas units start at the canvas's lower-left corner, whatever the canvas object's placement.
        const Engine::Vector2 origin = canvas->referenceResolution();
        const Engine::Vector2 pivot = canvas->pivot();
        // A 1920 x 1080 canvas with its pivot at 0.5, 0.5 is shifted by (960, 540), which brings
        // its lower-left corner to the origin. The root's own transform is left out.
        Visit(root, Matrix4::Translation({origin.x * pivot.x, origin.y * pivot.y, 0}), alpha, false, selected);
    }
}

void UiDrawList::Visit(const Engine::GameObject* go, const Matrix4& model, float alpha, bool disabled,
                       const Engine::GameObject* selected) {
    if (!go->activeInHierarchy()) return;
    alpha *= OwnGroupAlpha(go);
    // Alpha can only fall further down the tree, so nothing below could show either.
    if (alpha < kInvisible) return;
    disabled = disabled || SwitchedOff(go);

    const Rect rect = OwnRect(go);
    for (const auto& c : go->components()) {
        const auto* graphic = dynamic_cast<const Engine::Graphic*>(c.get());
        if (!graphic || !graphic->enabled() || graphic->color.a * alpha < kInvisible) continue;
        UiItem item;
        item.model = model;
        item.rect = rect;
        item.tint = disabled ? kDisabledTint : Engine::Color::white();
        // The tint carries the group alpha but not the graphic's colour. The renderer needs it in
        // that form for text textures that already contain their colours.
        item.tint.a *= alpha;
        item.color = {graphic->color.r * item.tint.r, graphic->color.g * item.tint.g, graphic->color.b * item.tint.b,
                      graphic->color.a * item.tint.a};
        // The disabled tint halves alpha, so a graphic can pass the earlier test and fail here:
        // 0.003 becomes 0.0015, under the limit of about 0.00195.
        if (item.color.a < kInvisible) continue;
        if (const auto* image = dynamic_cast<const Engine::Image*>(graphic)) {
            item.kind = image->sprite ? UiItem::Kind::Sprite : UiItem::Kind::Solid;
            item.image = image;
            // Cuts the item's copy of the rectangle; the object's other graphics and the selection
            // frame keep the full one. A fill of zero leaves no width or height, and the next test
            // drops the item.
            if (image->type == Engine::Image::Type::Filled) ApplyFill(*image, item.rect, item.uv);
            if (item.rect.width <= 0 || item.rect.height <= 0) continue;
        } else if (const auto* text = dynamic_cast<const Engine::Text*>(graphic)) {
            if (text->text.empty()) continue;
            item.kind = UiItem::Kind::Text;
            item.text = text;
        } else {
            continue;
        }
        items_.push_back(item);
    }

    for (const Engine::Transform* child : go->transform()->children()) {
        const Engine::GameObject* cgo = child->gameObject();
        if (!cgo->activeInHierarchy()) continue;
        // The child's local transform stands on the right, so it applies first and the parent's
        // model carries the result on to the canvas.
        const Matrix4 childModel =
            model * Matrix4::TRS(child->localPosition(), child->localRotation(), child->localScale());
        Visit(cgo, childModel, alpha, disabled, selected);
    }
    // Comes after the children so that the frame lies over the control's own content. Siblings
    // visited later can still cover it.
    if (go == selected) AddHighlight(model, rect, alpha);
}

void UiDrawList::AddHighlight(const Matrix4& model, const Rect& r, float alpha) {
    // The strips lie outside the rectangle, and the side ones stop at its height. Overlapping
    // corners would blend the translucent colour twice and show brighter.
    const float w = kHighlightWidth;
    const Rect edges[4] = {
        {r.x - w, r.y - w, r.width + 2 * w, w},         // bottom
        {r.x - w, r.y + r.height, r.width + 2 * w, w},  // top
        {r.x - w, r.y, w, r.height},                    // left
        {r.x + r.width, r.y, w, r.height},              // right
    };
    for (const Rect& edge : edges) {
        UiItem item;
        item.model = model;
        item.rect = edge;
        item.color = kHighlightColor;
        item.color.a *= alpha;
        items_.push_back(item);
    }
}

Rect UiDrawList::PlaceText(const Rect& rect, Engine::Vector2 size, Engine::TextAnchor alignment) {
    // Relies on the anchors being numbered row by row from the upper left: 5 gives column 2 and
    // row 1, right and middle. A block larger than the rectangle spills over: 120 wide, centred in
    // 100, it starts 10 units left of the edge.
    const int index = static_cast<int>(alignment);
    const int column = index % 3;  // left, centre, right
    const int row = index / 3;     // upper, middle, lower
    const float x = column == 0 ? rect.x : column == 1 ? rect.x + (rect.width - size.x) * 0.5f : rect.x + rect.width - size.x;
    const float y = row == 0 ? rect.y + rect.height - size.y : row == 1 ? rect.y + (rect.height - size.y) * 0.5f : rect.y;
    return {x, y, size.x, size.y};
}

// Cuts rectangle and uv by the same fraction, so the visible part keeps its scale. With a fill of
// 0.25 from the end, a rectangle at x 0 and 200 wide becomes x 150, width 50, with uv starting at
// 0.75. The start must move before the width shrinks, since it is worked out from the full width.
void UiDrawList::ApplyFill(const Engine::Image& image, Rect& rect, Rect& uv) {
    const float f = image.fillAmount();
    const bool fromEnd = image.fillOrigin == 1;
    if (image.fillMethod == Engine::Image::FillMethod::Horizontal) {
        if (fromEnd) {
            rect.x += rect.width * (1 - f);
            uv.x += uv.width * (1 - f);
        }
        rect.width *= f;
        uv.width *= f;
    } else {
        // Every fill method other than Horizontal is cut along the height.
        if (fromEnd) {
            rect.y += rect.height * (1 - f);
            uv.y += uv.height * (1 - f);
        }
        rect.height *= f;
        uv.height *= f;
    }
}

}  // namespace Desktop
