#pragma once

#include "app/CanvasLayout.h"
#include "app/GlProgram.h"
#include "app/MissingSprites.h"
#include "app/SharpSprites.h"
#include "app/TextRasterizer.h"
#include "app/UiDrawList.h"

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
    UiRenderer();
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    void Render(const CanvasLayout& layout, int pixelWidth, int pixelHeight);

    // How the texts are set; for finding what a click on a text lands on.
    TextLayout& textLayout() { return text_.layout(); }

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
    TextRasterizer text_;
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
