/*
 * Works out UI rectangles from anchors, pivot and size, and keeps the Transform's local position
 * in step with them. The anchored position is not stored: it is the local position minus the
 * anchor reference. The layout setters therefore go through Relayout, which saves that difference,
 * makes the change, puts the difference back and lets Reanchor shift the children.
 */
#include "platform/ui/RectTransform.h"

#include "platform/ui/Canvas.h"

#include <algorithm>

namespace Engine {
namespace {

constexpr Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }

void SetLocalXY(Transform* t, Vector2 p) {
    const Vector3 local = t->localPosition();
    t->SetLocalPosition({p.x, p.y, local.z});
}

Vector2 LocalXY(const Transform* t) {
    const Vector3 local = t->localPosition();
    return {local.x, local.y};
}

}  // namespace

Rect RectTransform::ParentRect() const {
    const Transform* parent = transform()->parent();
    // Against an empty rectangle the anchors add nothing: the size is sizeDelta and the reference
    // point is the origin.
    if (!parent) return {};
    const GameObject* go = parent->gameObject();
    if (const auto* rt = go->GetComponent<RectTransform>()) return rt->rect();
    if (const auto* canvas = go->GetComponent<Canvas>()) return canvas->rect();
    return {};  // a plain object gives nothing to lay out against
}

// The pivot picks a point between the two anchors. With anchors 0 and 1, pivot 0.5 and a parent
// from -100 to 100, the reference is -100 + 200 * 0.5 = 0.
Vector2 RectTransform::AnchorReference(const Rect& parent) const {
    const Vector2 anchor = anchorMin_ + Mul(anchorMax_ - anchorMin_, pivot_);
    return parent.min() + Mul(parent.size(), anchor);
}

Rect RectTransform::RectIn(const Rect& parent) const {
    const Vector2 size = Mul(parent.size(), anchorMax_ - anchorMin_) + sizeDelta_;
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Rect RectTransform::rect() const {
    if (const auto* canvas = GetComponent<Canvas>()) return canvas->rect();
    return RectIn(ParentRect());
}

Vector2 RectTransform::anchoredPosition() const { return LocalXY(transform()) - AnchorReference(ParentRect()); }

void RectTransform::SetAnchoredPosition(Vector2 v) { SetLocalXY(transform(), v + AnchorReference(ParentRect())); }

template <typename Change>
void RectTransform::Relayout(Change change) {
    const Rect parent = ParentRect();
    // Both this and the old rectangle must be read before the change, because anchors and pivot
    // enter into them.
    const Vector2 anchored = LocalXY(transform()) - AnchorReference(parent);
    const Rect before = rect();
    change();
    if (auto* canvas = GetComponent<Canvas>())
        canvas->PlaceRoot();
    else
        SetLocalXY(transform(), anchored + AnchorReference(parent));
    Reanchor(transform(), before, rect());
}

void RectTransform::Reanchor(const Transform* parent, const Rect& before, const Rect& after) {
    // An unchanged rectangle moves no reference point, so the whole subtree can be skipped.
    if (before == after) return;
    for (Transform* child : parent->children()) {
        GameObject* go = child->gameObject();
        const auto* rt = go->GetComponent<RectTransform>();
        if (!rt || go->GetComponent<Canvas>()) continue;
        // Adding the shift of the reference keeps the anchored position. A child anchored at 1
        // moves by 50 when its parent's right edge goes from 50 to 100.
        SetLocalXY(child, LocalXY(child) + rt->AnchorReference(after) - rt->AnchorReference(before));
        Reanchor(child, rt->RectIn(before), rt->RectIn(after));
    }
}

void RectTransform::SetAnchorMin(Vector2 v) {
    Relayout([&] { anchorMin_ = v; });
}

void RectTransform::SetAnchorMax(Vector2 v) {
    Relayout([&] { anchorMax_ = v; });
}

void RectTransform::SetPivot(Vector2 v) {
    Relayout([&] { pivot_ = v; });
}

void RectTransform::SetSizeDelta(Vector2 v) {
    Relayout([&] { sizeDelta_ = v; });
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    // The anchors' span is taken off the wanted size: for 150 in a span of 200, sizeDelta becomes
    // -50.
    const Vector2 span = Mul(ParentRect().size(), anchorMax_ - anchorMin_);
    Vector2 delta = sizeDelta_;
    if (axis == Axis::Horizontal)
        delta.x = size - span.x;
    else
        delta.y = size - span.y;
    SetSizeDelta(delta);
}

Rect RectTransform::GetCanvasRect() const {
    const Rect own = rect();
    Vector2 a = own.min(), b = own.max();
    for (const Transform* t = transform(); t; t = t->parent()) {
        if (const auto* canvas = t->gameObject()->GetComponent<Canvas>(); canvas && canvas->isRootCanvas()) {
            // Canvas units start at the canvas's lower-left corner.
            const Vector2 origin = Mul(canvas->referenceResolution(), canvas->pivot());
            a += origin;
            b += origin;
            break;
        }
        // Scale comes before the offset, since the local position is measured in the parent's
        // space.
        const Vector3 s = t->localScale();
        a = Mul(a, {s.x, s.y}) + LocalXY(t);
        b = Mul(b, {s.x, s.y}) + LocalXY(t);
    }
    // A negative scale swaps the corners; sorting them keeps width and height from going negative.
    return Rect::MinMaxRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
}

}  // namespace Engine
