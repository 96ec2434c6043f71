#pragma once

#include "app/TextLayout.h"

#include <epoxy/gl.h>

#include <cstdint>
#include <string>
#include <unordered_map>

namespace Engine {
class Text;
}

namespace Desktop {

// Turns UI texts into textures, set by the TextLayout. Each text keeps its texture until its
// characters, size, wrap width or alignment change, so a still menu costs no rasterizing; a text
// unused for a while is freed.
class TextRasterizer {
public:
    struct Texture {
        GLuint id = 0;
        int width = 0;  // pixels
        int height = 0;
    };

    TextRasterizer() = default;
    ~TextRasterizer();
    TextRasterizer(const TextRasterizer&) = delete;
    TextRasterizer& operator=(const TextRasterizer&) = delete;

    // White text on a transparent background, drawn at `pixelSize`, wrapped at `wrapPixels` (0: only
    // at line breaks). Null when there is nothing to draw or no font.
    const Texture* Get(const Engine::Text& text, int pixelSize, int wrapPixels);
    // Frees the textures of texts not drawn for a while; call once a frame.
    void EndFrame();

    TextLayout& layout() { return layout_; }

private:
    struct Entry {
        std::string plain;
        TextLayout::FontKey font{};
        int wrap = 0;
        int align = 0;
        Texture texture;
        uint32_t lastUsed = 0;
    };

    bool Upload(Entry& entry);

    TextLayout layout_;
    TextLayout::Block block_;
    std::unordered_map<const Engine::Text*, Entry> entries_;
    std::string scratch_;
    uint32_t frame_ = 0;
};

}  // namespace Desktop
