#pragma once

#include "app/TextLayout.h"
#include "app/UiText.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace Engine {
class Text;
}

namespace Desktop {

// Turns UI texts into textures, set by the TextLayout. Each text keeps its texture until its
// characters, styles, size, wrap width or alignment change (or, for a text with colours of its own,
// its colour), so a still menu costs no rasterizing; a text unused for a while is freed.
class TextRasterizer : public UiText {
public:
    TextRasterizer() = default;
    ~TextRasterizer() override;
    TextRasterizer(const TextRasterizer&) = delete;
    TextRasterizer& operator=(const TextRasterizer&) = delete;

    // The text on a transparent background, drawn at `pixelSize`, wrapped at `wrapPixels` (0: only
    // at line breaks). Null when there is nothing to draw or no font.
    const Texture* Get(const Engine::Text& text, int pixelSize, int wrapPixels);
    const Texture* Get(const Engine::Text& text, float pixelsPerUnit, float boxWidth) override;
    void EndFrame() override;
    int CharacterAt(const Engine::Text& text, Engine::Vector2 canvasPoint, float pixelsPerUnit) override;

    TextLayout& layout() { return layout_; }

private:
    struct Entry {
        std::string plain;
        std::vector<Engine::RichText::Span> spans;
        Engine::Color color;
        TextLayout::FontKey font{};
        int wrap = 0;
        int align = 0;
        Texture texture;
        uint32_t lastUsed = 0;
    };

    bool Upload(Entry& entry);

    TextLayout layout_;
    TextLayout::Block block_;
    TextLayout::Block prepared_;
    std::unordered_map<const Engine::Text*, Entry> entries_;
    uint32_t frame_ = 0;
};

}  // namespace Desktop
