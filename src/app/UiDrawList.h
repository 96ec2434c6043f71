#pragma once

#include "app/Matrix4.h"
#include "platform/math/Color.h"
#include "platform/ui/Rect.h"
#include "platform/ui/Text.h"

#include <vector>

namespace Engine {
class Canvas;
class GameObject;
class Image;
}  // namespace Engine

namespace Desktop {

// One thing the UI renderer draws: a rectangle in an object's own space, placed on the canvas by
// `model` (canvas units, z into the screen).
struct UiItem {
    enum class Kind { Solid, Sprite, Text };

    Kind kind = Kind::Solid;
    Matrix4 model;
    Engine::Rect rect;                  // in the object's space, relative to its pivot
    Engine::Rect uv{0, 0, 1, 1};        // of the sprite, y up
    Engine::Color color;                // alpha includes every group above
    Engine::Color tint{1, 1, 1, 1};     // what `color` is the graphic's own colour multiplied by
    const Engine::Image* image = nullptr;
    const Engine::Text* text = nullptr;
};

// Walks the current world's canvases in drawing order and lists what to draw: every active image
// and text with its groups' alpha multiplied down the tree, its full transform (so a panel turned
// about X stays turned), filled images cut to their fill, controls the game switched off (not
// interactable) in the disabled tint, and a frame around the selected control.
// The list is kept between frames, so building it allocates nothing once it has grown.
class UiDrawList {
public:
    static constexpr float kHighlightWidth = 6;  // canvas units
    static constexpr Engine::Color kHighlightColor{1, 1, 1, 0.85f};
    // Multiplies the colours of a control that cannot be pressed now, and of everything on it.
    static constexpr Engine::Color kDisabledTint{0.78f, 0.78f, 0.78f, 0.5f};

    void Build();
    const std::vector<UiItem>& items() const { return items_; }

    // Where a text block of `size` sits in `rect` for the alignment.
    static Engine::Rect PlaceText(const Engine::Rect& rect, Engine::Vector2 size, Engine::TextAnchor alignment);
    // The part of the rectangle and of the sprite that a filled image shows.
    static void ApplyFill(const Engine::Image& image, Engine::Rect& rect, Engine::Rect& uv);

private:
    void Visit(const Engine::GameObject* go, const Matrix4& model, float alpha, bool disabled,
               const Engine::GameObject* selected);
    void AddHighlight(const Matrix4& model, const Engine::Rect& rect, float alpha);

    std::vector<UiItem> items_;
};

}  // namespace Desktop
