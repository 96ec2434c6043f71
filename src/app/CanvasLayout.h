#pragma once

#include "app/Matrix4.h"
#include "platform/math/Vector2.h"

namespace Desktop {

// How a canvas designed for a portrait phone fills a window of any shape. The canvas keeps its
// reference size along the window's tighter dimension and grows along the other ("expand"), so
// nothing is cut off and anchors to the edges follow the window's edges. Pixels and canvas units
// both count from the lower-left corner, y up.
class CanvasLayout {
public:
    // The size the game's canvases are designed for.
    static constexpr Engine::Vector2 kDesignCanvas{1080, 1920};

    CanvasLayout(Engine::Vector2 reference, int pixelWidth, int pixelHeight);

    // The canvas's size in canvas units: the reference size, grown to the window's shape.
    Engine::Vector2 canvasSize() const { return size_; }
    float pixelsPerUnit() const { return scale_; }

    // Every root canvas of the current world takes the canvas's size; cheap when nothing changed.
    void FitCanvases() const;

    Engine::Vector2 ToPixels(Engine::Vector2 canvasPoint) const { return canvasPoint * scale_; }
    Engine::Vector2 ToCanvas(Engine::Vector2 pixels) const { return pixels / scale_; }

    // Canvas units (x, y on the canvas, z into the screen) to clip space, seen by a camera in front of
    // the canvas's centre: points at z = 0 land exactly where the flat layout puts them, and a panel
    // turned about its X axis shows in perspective.
    Matrix4 Projection() const;

    static constexpr float kFieldOfView = 60;  // degrees, vertical

private:
    Engine::Vector2 size_;
    float scale_;
};

}  // namespace Desktop
