/*
 * Maps window pixels to canvas units with a single scale, from which the canvas size, the root
 * canvases' reference resolution and the perspective matrix follow.
 */
#include "app/CanvasLayout.h"

#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasRegistry.h"

#include <algorithm>
#include <cmath>

namespace Desktop {

CanvasLayout::CanvasLayout(Engine::Vector2 reference, int pixelWidth, int pixelHeight) {
    const float w = static_cast<float>(std::max(pixelWidth, 1));
    const float h = static_cast<float>(std::max(pixelHeight, 1));
    const float refW = std::max(reference.x, 1.0f), refH = std::max(reference.y, 1.0f);
    // The smaller ratio wins: a 1920 by 1080 window over a 1080 by 1920 reference gives min(1.78,
    // 0.5625), so the canvas becomes about 3413 by 1920 units.
    scale_ = std::min(w / refW, h / refH);
    size_ = {w / scale_, h / scale_};
}

void CanvasLayout::FitCanvases() const {
    for (Engine::Canvas* canvas : Engine::World::Current().Get<Engine::CanvasRegistry>().InDrawOrder())
        if (canvas->isRootCanvas() && canvas->referenceResolution() != size_) canvas->SetReferenceResolution(size_);
}

Matrix4 CanvasLayout::Projection() const {
    const float halfHeight = size_.y * 0.5f;
    // From this distance the field of view spans exactly the canvas height; dividing by 360 halves
    // the angle while converting it to radians.
    const float distance = halfHeight / std::tan(kFieldOfView * 3.14159265358979f / 360.0f);
    // View: the camera sits at distance in front of the centre; canvas z (into the screen) is -z in GL.
    Matrix4 view;
    view.at(0, 3) = -size_.x * 0.5f;
    view.at(1, 3) = -halfHeight;
    view.at(2, 2) = -1;
    view.at(2, 3) = -distance;
    return Matrix4::Perspective(kFieldOfView, size_.x / size_.y, distance * 0.05f, distance * 4) * view;
}

}  // namespace Desktop
