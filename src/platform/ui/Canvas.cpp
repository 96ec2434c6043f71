/*
 * Derives the canvas rectangle from the reference resolution and the pivot, and keeps a parentless
 * canvas placed to match. While enabled, the canvas is listed in its world's CanvasRegistry.
 */
#include "platform/ui/Canvas.h"

#include "platform/core/World.h"
#include "platform/ui/CanvasRegistry.h"
#include "platform/ui/RectTransform.h"

namespace Engine {

Vector2 Canvas::pivot() const {
    const auto* rt = GetComponent<RectTransform>();
    return rt ? rt->pivot() : Vector2{0.5f, 0.5f};
}

Rect Canvas::rect() const {
    const Vector2 p = pivot();
    // For 1080 by 1920 with a centre pivot the corner is (-540, -960).
    return {-p.x * referenceResolution_.x, -p.y * referenceResolution_.y, referenceResolution_.x, referenceResolution_.y};
}

bool Canvas::isRootCanvas() const {
    for (const Transform* t = transform()->parent(); t; t = t->parent())
        if (t->gameObject()->GetComponent<Canvas>()) return false;
    return true;
}

void Canvas::SetReferenceResolution(Vector2 size) {
    // Taken before the size changes, since Reanchor needs both the old and the new rectangle.
    const Rect before = rect();
    referenceResolution_ = size;
    PlaceRoot();
    RectTransform::Reanchor(transform(), before, rect());
}

void Canvas::PlaceRoot() {
    if (transform()->parent()) return;
    const Vector2 p = pivot();
    const Vector3 local = transform()->localPosition();
    // A centre pivot lands on (540, 960), which puts the lower-left corner at the origin.
    transform()->SetLocalPosition({p.x * referenceResolution_.x, p.y * referenceResolution_.y, local.z});
}

void Canvas::Awake() { PlaceRoot(); }

void Canvas::OnEnable() { gameObject()->world()->Get<CanvasRegistry>().Add(this); }

void Canvas::OnDisable() { gameObject()->world()->Get<CanvasRegistry>().Remove(this); }

}  // namespace Engine
