#pragma once

#include "app/CanvasLayout.h"
#include "app/GlProgram.h"
#include "app/MissingSprites.h"
#include "app/SharpSprites.h"
#include "app/UiDrawList.h"
#include "app/UiText.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace Engine {
class Sprite;
}

namespace Desktop {

// Draws the current world's canvases over the scene: the draw list's rectangles in one batched pass,
// texts through the rasterizer (in their rich-text colours), sprites as textures (vector ones drawn at the
// size they are shown at; one without pixels as the loud placeholder).
class UiRenderer {
public:
    // Texts are set by `text`, which outlives the renderer.
    explicit UiRenderer(UiText& text);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    void Render(const CanvasLayout& layout, int pixelWidth, int pixelHeight);

private:
    struct SpriteTexture {
        std::weak_ptr<Engine::Sprite> sprite;
        GLuint id = 0;
    };

    GLuint SpriteTextureFor(const std::shared_ptr<Engine::Sprite>& sprite);
    const std::shared_ptr<Engine::Sprite>& Shown(const UiItem& item, float pixelsPerUnit);
    void ForgetGoneSprites();
    void AddQuad(const UiItem& item, const Engine::Rect& rect, const Engine::Rect& uv, GLuint texture,
                 const Engine::Color& color);
    void Flush();

    UiDrawList list_;
    UiText& text_;
    MissingSprites missing_;
    SharpSprites sharp_;
    GlProgram program_;
    GLint projectionUniform_ = -1;
    GLuint vao_ = 0, vbo_ = 0, white_ = 0;
    std::vector<float> vertices_;
    GLuint batchTexture_ = 0;
    std::unordered_map<const Engine::Sprite*, SpriteTexture> sprites_;
};

}  // namespace Desktop
