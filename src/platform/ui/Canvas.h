#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vector2.h"
#include "platform/ui/Rect.h"

namespace Engine {

// The root of a UI tree. Canvas units: a portrait phone screen of referenceResolution, origin at the
// lower-left corner, y up; the front end scales them to the window. Canvases draw in increasing
// sortingOrder (equal orders in the order they were enabled). A canvas below another canvas is part
// of that canvas's tree: a full-size panel with no order of its own.
class Canvas : public Component {
public:
    int sortingOrder = 0;

    Vector2 referenceResolution() const { return referenceResolution_; }
    // Lays out the UI below it again for the new size.
    void SetReferenceResolution(Vector2 size);

    // The canvas's own rectangle, relative to its pivot (its RectTransform's, else the centre).
    Rect rect() const;
    Vector2 pivot() const;
    // True unless another canvas is above it.
    bool isRootCanvas() const;

    // A canvas object with no parent is placed at its pivot's canvas point, so world positions of UI
    // objects read in canvas units.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RectTransform;
    void PlaceRoot();

    Vector2 referenceResolution_{1080, 1920};

    ENGINE_FIELDS(Canvas, Component, sortingOrder, referenceResolution_);
};

}  // namespace Engine
