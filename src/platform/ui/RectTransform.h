#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vector2.h"
#include "platform/ui/Rect.h"

namespace Engine {

// The layout of a UI object inside its parent's rectangle. The anchors are fractions of the parent
// rectangle; the pivot is a fraction of this rectangle; the size is the anchors' span plus
// sizeDelta; anchoredPosition places the pivot relative to the anchors' reference point.
//
// Position lives in the object's Transform, as in a phone engine where the two are one object: the
// pivot sits at the transform's local position (x, y), measured from the parent's pivot, and
// anchoredPosition is read from it. Moving the transform moves the element; changing this layout
// moves the children so that their anchored positions stay. Rotation and scale are the transform's.
class RectTransform : public Component {
public:
    enum class Axis { Horizontal, Vertical };

    Vector2 anchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vector2 v);
    Vector2 anchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vector2 v);
    Vector2 pivot() const { return pivot_; }
    void SetPivot(Vector2 v);
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vector2 v);
    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 v);
    // Sets the width or height the rectangle has now, whatever the anchors' span.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // This rectangle in its own space, relative to its pivot, before its scale.
    Rect rect() const;
    // This rectangle in canvas units, with the scales of the object and its parents and ignoring
    // rotation: what the UI renderer and hit-testing use. Without a canvas above it, the top object's
    // parent space stands in for the canvas.
    Rect GetCanvasRect() const;

private:
    friend class Canvas;

    Rect ParentRect() const;
    Vector2 AnchorReference(const Rect& parent) const;
    Rect RectIn(const Rect& parent) const;
    template <typename Change>
    void Relayout(Change change);
    static void Reanchor(const Transform* parent, const Rect& before, const Rect& after);

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100, 100};

    ENGINE_FIELDS(RectTransform, Component, anchorMin_, anchorMax_, pivot_, sizeDelta_);
};

}  // namespace Engine
